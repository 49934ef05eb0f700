// Reads any bytes as the rescan cache file, through the loader's checks of the
// file's start and size, looks up what a scan would ask, and checks that the
// file a scan would write reads back as the same file.
#include "fuzz/MemoryFile.h"
#include "platform/linux/PosixFileSystem.h"
#include "scanner/ScanCache.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

/// Remembers everything, whatever its times.
constexpr int64_t REMEMBER_ALL = std::numeric_limits<int64_t>::max();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static platform::linux_desktop::PosixFileSystem files;
    static fuzzing::MemoryFile file;
    file.Fill(data, size);
    scanner::ScanCache cache = scanner::LoadScanCache(files, file.Path(), REMEMBER_ALL);

    // What the seed files hold, so that the look-ups can hit.
    platform::FileStat file_stat;
    file_stat.type = platform::FileType::File;
    file_stat.size = 901120;
    file_stat.modified_ns = 1'500'000'000'000'000'000;
    file_stat.changed_ns = file_stat.modified_ns + 5;
    file_stat.device = 2049;
    file_stat.inode = 42;
    platform::FileStat folder_stat = file_stat;
    folder_stat.type = platform::FileType::Folder;
    const std::optional<uint32_t> crc = cache.ImageCrc("/games/a.adf", file_stat);
    if (crc)
        cache.RememberImage("/games/a.adf", file_stat, *crc);
    const std::vector<platform::ZipDirEntry>* archive = cache.Listing("/games/b.zip", file_stat);
    if (archive)
        cache.RememberListing("/games/b.zip", file_stat, *archive);
    const std::vector<platform::FolderEntry>* folder = cache.FolderListing("/games/", folder_stat);
    if (folder)
        cache.RememberFolder("/games/", folder_stat, *folder);

    // What this scan kept, the next one finds.
    scanner::ScanCache next(REMEMBER_ALL);
    next.Load(cache.Serialise());
    if (next.ImageCrc("/games/a.adf", file_stat) != crc)
        std::abort();
    if ((archive != nullptr) != (next.Listing("/games/b.zip", file_stat) != nullptr)
        || (archive != nullptr && *archive != *next.Listing("/games/b.zip", file_stat)))
        std::abort();
    if ((folder != nullptr) != (next.FolderListing("/games/", folder_stat) != nullptr)
        || (folder != nullptr && *folder != *next.FolderListing("/games/", folder_stat)))
        std::abort();
    return 0;
}

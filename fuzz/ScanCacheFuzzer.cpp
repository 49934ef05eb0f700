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
    // Each read gives nothing, or an error, so that only remembered records come back.
    const auto crc_of = [&](scanner::ScanCache& from) {
        return from.ImageCrc("/games/a.adf", file_stat, [] { return std::nullopt; });
    };
    const auto archive_of = [&](scanner::ScanCache& from) {
        return from.ArchiveDirectory("/games/b.zip", file_stat, [] { return platform::ZipDirectory { {}, "read" }; });
    };
    const auto folder_of = [&](scanner::ScanCache& from) {
        return from.FolderListing("/games/", folder_stat, [] { return std::vector<platform::FolderEntry> {}; });
    };
    const std::optional<uint32_t> crc = crc_of(cache);
    const platform::ZipDirectory archive = archive_of(cache);
    const std::vector<platform::FolderEntry> folder = folder_of(cache);

    // What this scan kept, the next one finds, and it writes the same file again.
    const std::string written = cache.Serialise();
    scanner::ScanCache next(REMEMBER_ALL);
    next.Load(written);
    if (crc_of(next) != crc)
        std::abort();
    const platform::ZipDirectory next_archive = archive_of(next);
    if (next_archive.entries != archive.entries || next_archive.error != archive.error)
        std::abort();
    if (folder_of(next) != folder)
        std::abort();
    if (next.Changed() || next.Serialise() != written)
        std::abort();
    return 0;
}

#include "dat/CollectionFolder.h"

#include "platform/IoError.h"
#include "scanner/CachedListings.h"
#include "scanner/DamagedImage.h"
#include "scanner/FileCrc32.h"
#include "scanner/FindFiles.h"
#include "scanner/ScanCache.h"
#include "text/ArchiveEntryName.h"

#include <algorithm>

namespace dat {
namespace {

// The collection file splits a location at its first "*" and reads it line by
// line, so the scan records no such name; the report says why it is missing.
constexpr const char* UNRECORDABLE_PATH = "its path holds \"*\", which the collection file cannot record";
constexpr const char* UNRECORDABLE_ENTRY
    = "its name is empty or holds \"*\" or a line break, which the collection file cannot record";

bool IsRecordableEntryName(const std::string& name)
{
    return !name.empty() && name.find_first_of("*\r\n") == std::string::npos;
}

void ReadImage(const std::string& path, platform::FileSystem& files, scanner::ScanCache* cache,
    platform::DmsUnpacker* dms, CollectionFolder& folder)
{
    if (path.find('*') != std::string::npos) {
        ++folder.images;
        folder.unread.push_back({ path, {}, UNRECORDABLE_PATH });
        return;
    }
    try {
        const std::optional<scanner::ImageCrcs> crcs
            = scanner::CachedImageCrcs(path, files, cache, dms, [] { return true; });
        // A broken link or a FIFO named like an image is missing, as the scan takes it.
        if (scanner::IsMissingFileCrc(crcs->crc, path, files))
            return;
        ++folder.images;
        std::optional<std::uint32_t> file_crc = crcs->file_crc == crcs->crc ? std::nullopt : crcs->file_crc;
        folder.disks.push_back({ path, {}, crcs->crc, {}, file_crc });
    } catch (const platform::IoError& error) {
        ++folder.images;
        folder.unread.push_back({ path, {}, error.what() });
    } catch (const scanner::DamagedImage& damage) {
        ++folder.images;
        // A ".dms" that cannot be unpacked is still the file its own CRC-32
        // names, as the scan matches it.
        if (damage.own_crc)
            folder.disks.push_back({ path, {}, *damage.own_crc, {}, std::nullopt });
        folder.unread.push_back({ path, {}, damage.what() });
    }
}

void ReadArchive(const std::string& path, platform::FileSystem& files, platform::ZipReader& zip,
    scanner::ScanCache* cache, platform::DmsUnpacker* dms, CollectionFolder& folder)
{
    const platform::ZipDirectory directory = scanner::CachedArchiveDirectory(path, files, zip, cache, dms);
    for (const platform::ZipDirEntry& entry : directory.entries) {
        std::string name = text::BareEntryName(entry.name);
        // The directory gives "\" for the archive's "/"; the report shows the
        // archive's own separator.
        std::string whole_name = entry.name;
        std::replace(whole_name.begin(), whole_name.end(), '\\', '/');
        if (!IsRecordableEntryName(name))
            folder.unread.push_back({ path, std::move(whole_name), UNRECORDABLE_ENTRY });
        else if (entry.disk_crc32 && *entry.disk_crc32 != entry.crc32)
            folder.disks.push_back({ path, std::move(name), *entry.disk_crc32, std::move(whole_name), entry.crc32 });
        else
            folder.disks.push_back({ path, std::move(name), entry.crc32, std::move(whole_name), std::nullopt });
    }
    if (!directory.error.empty())
        folder.unread.push_back({ path, {}, directory.error });
}

} // namespace

CollectionFolder ReadCollectionFolder(platform::FileSystem& files, platform::ZipReader& zip, scanner::ScanCache* cache,
    const std::string& root, platform::DmsUnpacker* dms)
{
    std::vector<std::string> images;
    std::vector<std::string> archives;
    {
        scanner::CachedListings listings(files, cache);
        scanner::FindImageFiles(listings, root, images);
        scanner::FindZipFiles(listings, root + "*.zip", archives);
    }
    CollectionFolder folder;
    folder.archives = archives.size();
    for (const std::string& path : images)
        ReadImage(path, files, cache, dms, folder);
    for (const std::string& path : archives)
        ReadArchive(path, files, zip, cache, dms, folder);
    return folder;
}

} // namespace dat

/*
 * Both functions stat the path, ask the rescan cache with that status, and read the file only on a
 * miss. The fresh result is then stored under the status taken before the read.
 */
#include "scanner/CachedReads.h"

#include "scanner/FileCrc32.h"

namespace scanner {

std::optional<uint32_t> CachedImageCrc32(
    const std::string& path, platform::FileSystem& files, ScanCache* cache, const std::function<bool()>& between)
{
    if (cache == nullptr)
        return FileCrc32Between(path, files, between);
    // The status is taken before reading, so that a change during the read
    // shows as a different status next time.
    std::optional<platform::FileStat> status = files.Stat(path);
    // A missing path or one that is no regular file keeps no status, so the cache is neither asked
    // nor filled for it.
    if (status && status->type != platform::FileType::File)
        status.reset();
    if (status) {
        if (const std::optional<uint32_t> crc = cache->ImageCrc(path, *status)) {
            // A hit is remembered again so that the cache keeps it for the next scan too.
            cache->RememberImage(path, *status, *crc);
            return crc;
        }
    }
    const std::optional<uint32_t> crc = FileCrc32Between(path, files, between);
    if (status && crc)
        cache->RememberImage(path, *status, *crc);
    return crc;
}

platform::ZipDirectory CachedArchiveDirectory(
    const std::string& path, platform::FileSystem& files, platform::ZipReader& zip, ScanCache* cache)
{
    if (cache == nullptr)
        return zip.ReadDirectory(path);
    std::optional<platform::FileStat> status = files.Stat(path);
    if (status && status->type != platform::FileType::File)
        status.reset();
    if (status) {
        if (const std::vector<platform::ZipDirEntry>* entries = cache->Listing(path, *status)) {
            cache->RememberListing(path, *status, *entries);
            // A cached directory carries no error, since only error-free ones are stored.
            return platform::ZipDirectory { *entries, {} };
        }
    }
    platform::ZipDirectory directory = zip.ReadDirectory(path);
    if (status && directory.error.empty())
        cache->RememberListing(path, *status, directory.entries);
    return directory;
}

} // namespace scanner

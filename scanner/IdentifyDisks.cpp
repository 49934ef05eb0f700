#include "scanner/IdentifyDisks.h"

#include "data/CrcText.h"
#include "platform/IoError.h"
#include "scanner/CachedListings.h"
#include "scanner/Crc32.h"
#include "scanner/CrcIndex.h"
#include "scanner/DamagedImage.h"
#include "scanner/FileCrc32.h"
#include "scanner/FindFiles.h"
#include "scanner/RunWhilePumping.h"
#include "scanner/ScanReadAhead.h"
#include "text/ArchiveEntryName.h"

#include <atomic>
#include <chrono>
#include <future>
#include <optional>

namespace scanner {
namespace {

// A location is read back by splitting it at its first "*" and line by line, so
// a loose path with a "*" or an entry name with a "*" or a line break would be
// recorded as something it is not. Such names do not occur on the system the
// collection format comes from.
bool IsRecordableImagePath(const std::string& path)
{
    return path.find('*') == std::string::npos;
}

bool IsRecordableEntryName(const std::string& name)
{
    return !name.empty() && name.find_first_of("*\r\n") == std::string::npos;
}

/// Waits until `ahead` has read file `item`, processing the window's events
/// every EVENT_INTERVAL meanwhile; false as soon as `progress` asks to stop
/// after processing them.
bool AwaitRead(ScanReadAhead& ahead, std::size_t item, ScanProgress& progress)
{
    while (!ahead.WaitFor(item, EVENT_INTERVAL)) {
        progress.ProcessEvents();
        if (progress.StopRequested())
            return false;
    }
    return true;
}

/// Searches `root` on a thread of its own, adding the images and archives found
/// to `lists.box` and `lists.boxzip`, while the window's thread processes its
/// events every EVENT_INTERVAL: a search of many thousand folders takes seconds.
/// False when a stop was asked meanwhile; the search then ends at the next
/// folder, and nothing is added.
bool SearchWhilePumping(platform::FileSystem& files, ScanCache* cache, const std::string& root, const ScanLists& lists,
    ScanProgress& progress)
{
    std::atomic<bool> stop { false };
    std::vector<std::string> images;
    std::vector<std::string> archives;
    RunWhilePumping(
        progress,
        [&] {
            CachedListings listings(files, cache, &stop);
            FindImageFiles(listings, root, images);
            FindZipFiles(listings, root + "*.zip", archives);
        },
        [&] {
            if (progress.StopRequested())
                stop = true;
        });
    if (progress.StopRequested())
        return false;
    InsertSortedIgnoreCase(lists.box, std::move(images));
    lists.boxzip.insert(lists.boxzip.end(), archives.begin(), archives.end());
    return true;
}

} // namespace

Identified IdentifyDisks(platform::FileSystem& files, platform::ZipReader& zip, ScanProgress& progress,
    const ScanLists& lists, const std::string& root, const DiskRecorder& record, const ScanReading& reading)
{
    Identified result;

    // The index is built on a thread of its own while the folders are searched;
    // the database lines do not change during the scan.
    std::future<CrcIndex> building_index
        = std::async(std::launch::async, [&lines = lists.boxcrc] { return CrcIndex(lines); });
    // Its destructor stops and joins the threads however this function ends;
    // they read only their own copies of the paths, the file system, the zip
    // reader and the cache.
    std::optional<ScanReadAhead> ahead;
    if (reading.overlapped) {
        if (!SearchWhilePumping(files, reading.cache, root, lists, progress))
            return result;
        ahead.emplace(files, &zip, reading.cache, lists.box, reading.threads, reading.dms);
        ahead->AddArchives(lists.boxzip);
    } else {
        CachedListings listings(files, reading.cache);
        FindImageFiles(listings, root, lists.box);
        FindZipFiles(listings, root + "*.zip", lists.boxzip);
    }
    progress.SetTotal(lists.box.size() + lists.boxzip.size());

    const CrcIndex index = building_index.get();
    lists.disk_number.clear();

    const std::size_t images = lists.box.size();
    for (std::size_t i = 0; i < images; ++i) {
        const std::string path = lists.box[i];
        std::optional<ImageCrcs> crcs;
        bool read = true;
        // One bad image (a bad sector, no permission) must not keep the rest of
        // the collection from being recorded, at this scan and every later one.
        try {
            if (ahead) {
                progress.ProcessEvents();
                read = !progress.StopRequested() && AwaitRead(*ahead, i, progress);
                if (read)
                    crcs = ahead->ImageCrc(i);
            } else {
                crcs = CachedImageCrcs(
                    path, files, reading.cache, reading.dms, [&] { return PumpBetweenBlocks(progress); });
                read = crcs.has_value();
            }
        } catch (const platform::IoError& error) {
            result.unreadable.push_back(error.what());
        } catch (const DamagedImage& damage) {
            progress.ShowDamagedArchive(damage.what());
            // As a zipped one, it is still matched by its own CRC-32.
            if (damage.own_crc)
                crcs = ImageCrcs { *damage.own_crc, std::nullopt };
        }
        if (!read || progress.StopRequested())
            return result;
        progress.Advance();
        // A broken link or a FIFO named like an image is missing, not a disk.
        if (crcs && !IsMissingFileCrc(crcs->crc, path, files) && IsRecordableImagePath(path)) {
            MatchDiskCrc(index, data::CrcText(crcs->crc), path, lists.disk_number, record);
            if (crcs->file_crc && *crcs->file_crc != crcs->crc)
                MatchDiskCrc(index, data::CrcText(*crcs->file_crc), path, lists.disk_number, record);
        }
    }

    const std::size_t archives = lists.boxzip.size();
    for (std::size_t i = 0; i < archives; ++i) {
        const std::string archive = lists.boxzip[i];
        if (ahead && !AwaitRead(*ahead, images + i, progress))
            return result;
        const platform::ZipDirectory directory
            = ahead ? ahead->TakeDirectory(i) : CachedArchiveDirectory(archive, files, zip, reading.cache, reading.dms);
        if (!directory.error.empty())
            progress.ShowDamagedArchive(directory.error);
        // The message box lets events in, the window's close among them.
        if (progress.StopRequested())
            return result;
        progress.Advance();
        for (const platform::ZipDirEntry& entry : directory.entries) {
            const std::string name = text::BareEntryName(entry.name);
            if (!IsRecordableEntryName(name))
                continue;
            if (entry.disk_crc32)
                MatchDiskCrc(index, data::CrcText(*entry.disk_crc32), name + "*" + archive, lists.disk_number, record);
            if (entry.disk_crc32 != entry.crc32)
                MatchDiskCrc(index, data::CrcText(entry.crc32), name + "*" + archive, lists.disk_number, record);
        }
    }
    result.finished = true;
    return result;
}

} // namespace scanner

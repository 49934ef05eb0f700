#include "scanner/IdentifyDisks.h"

#include "data/CrcText.h"
#include "platform/IoError.h"
#include "scanner/CachedListings.h"
#include "scanner/CachedReads.h"
#include "scanner/Crc32.h"
#include "scanner/CrcIndex.h"
#include "scanner/FileCrc32.h"
#include "scanner/FindFiles.h"
#include "scanner/ScanReadAhead.h"
#include "text/ArchiveEntryName.h"

#include <atomic>
#include <chrono>
#include <future>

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

void AdvanceGauge(platform::Gauge& gauge)
{
    gauge.SetProgress(gauge.Progress() + 1);
}

// How long the window's thread waits for a file read ahead before it processes
// its events again.
constexpr std::chrono::milliseconds EVENT_INTERVAL { 10 };

/// Waits until `ahead` has read file `item`, processing the window's events
/// every EVENT_INTERVAL meanwhile; false as soon as `stop_requested` is found set
/// after processing them.
bool AwaitRead(ScanReadAhead& ahead, std::size_t item, platform::EventPump& events, const bool& stop_requested)
{
    while (!ahead.WaitFor(item, EVENT_INTERVAL)) {
        events.ProcessEvents();
        if (stop_requested)
            return false;
    }
    return true;
}

/// Searches `root` on a thread of its own, adding the images and archives found
/// to `box` and `boxzip` of `state`, while the window's thread processes its
/// events every EVENT_INTERVAL: a search of many thousand folders takes seconds.
/// False when a stop was asked meanwhile; the search then ends at the next
/// folder, and nothing is added.
bool SearchWhilePumping(platform::FileSystem& files, ScanCache* cache, const std::string& root,
    catalogue::FormState& state, platform::EventPump& events)
{
    std::atomic<bool> stop { false };
    std::vector<std::string> images;
    std::vector<std::string> archives;
    std::future<void> search = std::async(std::launch::async, [&] {
        CachedListings listings(files, cache, &stop);
        FindAdfFiles(listings, root + "*.adf", images);
        FindZipFiles(listings, root + "*.zip", archives);
    });
    while (search.wait_for(EVENT_INTERVAL) != std::future_status::ready) {
        events.ProcessEvents();
        if (state.stop_requested)
            stop = true;
    }
    search.get();
    if (state.stop_requested)
        return false;
    InsertSortedIgnoreCase(state.box, std::move(images));
    state.boxzip.insert(state.boxzip.end(), archives.begin(), archives.end());
    return true;
}

} // namespace

Identified IdentifyDisks(
    catalogue::Form& form, const std::string& root, const DiskRecorder& record, const ScanReading& reading)
{
    Identified result;
    catalogue::FormState& state = form.state;
    platform::Gauge& gauge = *form.controls.gauge4;
    platform::FileSystem& files = *form.services.files;
    platform::EventPump& events = *form.services.events;

    // The index is built on a thread of its own while the folders are searched;
    // the database lines do not change during the scan.
    std::future<CrcIndex> building_index
        = std::async(std::launch::async, [&lines = state.boxcrc] { return CrcIndex(lines); });
    // Its destructor stops and joins the threads however this function ends;
    // they read only their own copies of the paths, the file system, the zip
    // reader and the cache.
    std::optional<ScanReadAhead> ahead;
    if (reading.overlapped) {
        if (!SearchWhilePumping(files, reading.cache, root, state, events))
            return result;
        ahead.emplace(files, form.services.zip, reading.cache, state.box, reading.threads);
        ahead->AddArchives(state.boxzip);
    } else {
        CachedListings listings(files, reading.cache);
        FindAdfFiles(listings, root + "*.adf", state.box);
        FindZipFiles(listings, root + "*.zip", state.boxzip);
    }
    gauge.SetMaxValue(static_cast<int>(state.box.size() + state.boxzip.size()));

    const CrcIndex index = building_index.get();
    state.disk_number.clear();

    const std::size_t images = state.box.size();
    for (std::size_t i = 0; i < images; ++i) {
        const std::string path = state.box[i];
        std::optional<uint32_t> crc;
        bool read = true;
        // One bad image (a bad sector, no permission) must not keep the rest of
        // the collection from being recorded, at this scan and every later one.
        try {
            if (ahead) {
                events.ProcessEvents();
                read = !state.stop_requested && AwaitRead(*ahead, i, events, state.stop_requested);
                if (read)
                    crc = ahead->ImageCrc(i);
            } else {
                crc = CachedImageCrc32(
                    path, files, reading.cache, [&] { return PumpBetweenBlocks(events, state.stop_requested); });
                read = crc.has_value();
            }
        } catch (const platform::IoError& error) {
            result.unreadable.push_back(error.what());
        }
        if (!read || state.stop_requested)
            return result;
        AdvanceGauge(gauge);
        if (crc && IsRecordableImagePath(path))
            MatchDiskCrc(index, data::CrcText(*crc), path, state.disk_number, record);
    }

    const std::size_t archives = state.boxzip.size();
    for (std::size_t i = 0; i < archives; ++i) {
        const std::string archive = state.boxzip[i];
        if (ahead && !AwaitRead(*ahead, images + i, events, state.stop_requested))
            return result;
        const platform::ZipDirectory directory = ahead
            ? ahead->TakeDirectory(i)
            : CachedArchiveDirectory(archive, files, *form.services.zip, reading.cache);
        if (!directory.error.empty())
            form.services.dialogs->ShowMessage(directory.error);
        // The message box lets events in, the window's close among them.
        if (state.stop_requested)
            return result;
        AdvanceGauge(gauge);
        for (const platform::ZipDirEntry& entry : directory.entries) {
            const std::string name = text::BareEntryName(entry.name);
            if (IsRecordableEntryName(name))
                MatchDiskCrc(index, data::CrcText(entry.crc32), name + "*" + archive, state.disk_number, record);
        }
    }
    result.finished = true;
    return result;
}

} // namespace scanner

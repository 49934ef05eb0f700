#pragma once

#include "form/Form.h"
#include "scanner/MatchDiskCrc.h"
#include "scanner/ScanCache.h"
#include "scanner/ScanReadAhead.h"

#include <string>
#include <vector>

namespace scanner {

/// How a scan reads the files; the records, saves, messages and gauge steps are
/// the same either way.
struct ScanReading {
    /// Loose images and archive directories read on worker threads ahead of the
    /// matching, while the window's thread processes its events; otherwise all on
    /// the window's thread with ten event pumps per image block.
    bool overlapped = true;
    /// Unchanged files taken from here, and every file read remembered; may be null.
    ScanCache* cache = nullptr;
    /// How many worker threads read ahead when overlapped.
    unsigned threads = DefaultReadingThreads();
};

/// How IdentifyDisks ended.
struct Identified {
    bool finished = false; ///< false when the scan was stopped
    /// Per image that exists but could not be read, in list order: why, naming it.
    std::vector<std::string> unreadable;
};

/// The working part of a scan below `root` (ending in "/"): adds the disk images
/// and zip archives found there to `box` and `boxzip`, sets `Gauge4` to their
/// total, then reads the CRC-32 of every image and the directory of every archive
/// in the lists, advancing the gauge by one per file, and passes each found disk
/// to MatchDiskCrc with `record`. A damaged archive is reported in a message box
/// and the scan goes on with the entries read before the damage; an image that
/// exists but cannot be read is skipped, its reason kept in the result. Not
/// finished when FormState::stop_requested was found set after an event pump or
/// a file; nothing is recorded after that, and the worker threads are stopped
/// and joined before it returns or throws. Throws whatever `record` throws.
Identified IdentifyDisks(
    catalogue::Form& form, const std::string& root, const DiskRecorder& record, const ScanReading& reading = {});

} // namespace scanner

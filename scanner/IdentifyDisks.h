#pragma once

#include "platform/DmsUnpacker.h"
#include "platform/FileSystem.h"
#include "platform/ZipReader.h"
#include "scanner/MatchDiskCrc.h"
#include "scanner/ScanCache.h"
#include "scanner/ScanProgress.h"
#include "scanner/ScanReadAhead.h"

#include <string>
#include <vector>

namespace scanner {

/// How a scan reads the files; the records, saves, messages and progress steps are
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
    /// Unpacks ".dms" images to identify their disks; may be null, and then they
    /// are matched by their own CRC-32 alone.
    platform::DmsUnpacker* dms = nullptr;
};

/// The lists a scan works on, owned by the caller (the window's FormState).
struct ScanLists {
    std::vector<std::string>& box; ///< found disk images, sorted without case, duplicates kept
    std::vector<std::string>& boxzip; ///< found zip archives, in found order
    const std::vector<std::string>& boxcrc; ///< every line of the game database
    std::string& disk_number; ///< the matcher's current disk number
};

/// How IdentifyDisks ended.
struct Identified {
    bool finished = false; ///< false when the scan was stopped
    /// Per image that exists but could not be read, in list order: why, naming it.
    std::vector<std::string> unreadable;
};

/// The working part of a scan below `root` (ending in "/"): adds the disk images
/// (FindImageFiles) and zip archives found there through `files` to `lists.box` and
/// `lists.boxzip`, sets the total of `progress` to their number, then reads the
/// CRC-32 of every image and the directory of every archive (through `zip`) in
/// the lists, advancing `progress` by one per file, and passes each found disk
/// to MatchDiskCrc with `lists.boxcrc`, `lists.disk_number` and `record`: each
/// of its ImageCrcs in turn, and a packed entry's disk CRC-32 before the entry's
/// own. A damaged archive or packed image is shown through `progress` and the scan goes on with the
/// entries read before the damage; an image that exists but cannot be read is
/// skipped, its reason kept in the result. Not finished when `progress` asked to
/// stop after an event pump or a file; nothing is recorded after that, and the
/// worker threads are stopped and joined before it returns or throws. Throws
/// whatever `record` throws.
Identified IdentifyDisks(platform::FileSystem& files, platform::ZipReader& zip, ScanProgress& progress,
    const ScanLists& lists, const std::string& root, const DiskRecorder& record, const ScanReading& reading = {});

} // namespace scanner

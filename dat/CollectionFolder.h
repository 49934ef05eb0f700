#pragma once

#include "platform/DmsUnpacker.h"
#include "platform/FileSystem.h"
#include "platform/ZipReader.h"
#include "scanner/ScanCache.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dat {

/// A disk image found in a collection folder: a loose image or an archive entry.
struct FoundDisk {
    std::string file; ///< the loose image, or the archive that holds the entry
    std::string entry; ///< the entry's bare name; empty for a loose image
    std::uint32_t crc = 0; ///< of the disk; of the disk inside for a packed image (".adz", ".dms")
    /// The entry's whole name in the archive, folders separated by "/"
    /// ("disk1/same.adf"), which tells apart entries of one bare name; empty for
    /// a loose image.
    std::string entry_path;
    /// A packed image's own CRC-32 where it differs and is known, which the scan
    /// matches after the disk's.
    std::optional<std::uint32_t> file_crc;

    /// Where the collection file records the disk: the path, or entry "*" archive.
    std::string Location() const { return entry.empty() ? file : entry + "*" + file; }
};

/// A file, or an archive entry, whose disk cannot be known: unreadable, damaged,
/// or named so that the collection file cannot record it.
struct UnreadFile {
    std::string file;
    std::string entry; ///< the entry's whole name, folders separated by "/"; empty when the whole file is meant
    std::string reason;
};

/// What a collection folder holds, read the way the scan reads it.
struct CollectionFolder {
    std::vector<FoundDisk> disks; ///< in the order the scan matches them
    std::vector<UnreadFile> unread;
    std::size_t images = 0; ///< loose images found (packed ones and WHDLoad archives among them), those missing (a
                            ///< broken link, a FIFO) left out
    std::size_t archives = 0; ///< zip archives found
};

/// Reads every disk image (FindImageFiles: ".adf", ".adz", ".dms", ".lha",
/// ".lzx") and zip archive below `root` (ending in "/") as the scan does: the
/// same search, the loose images first in the scan's order, then every
/// archive's entries, taking unchanged files' CRC-32s and directories from
/// `cache` (may be null; what it learns stays in memory) and unpacking ".dms"
/// images through `dms` (may be null). A name of an image with no plain file
/// behind it (a broken link, a FIFO) is missing and left out, as the scan
/// leaves it out. An image that cannot be read, a damaged archive or packed
/// image (with the entries read before the damage) and a name the collection
/// file cannot hold are listed in `unread` with the reason. Never throws for the
/// file system.
CollectionFolder ReadCollectionFolder(platform::FileSystem& files, platform::ZipReader& zip, scanner::ScanCache* cache,
    const std::string& root, platform::DmsUnpacker* dms = nullptr);

} // namespace dat

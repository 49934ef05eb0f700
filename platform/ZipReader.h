#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// One file entry of a zip archive's central directory.
struct ZipDirEntry {
    uint32_t crc32 = 0; ///< the CRC-32 stored in the directory
    std::string name; ///< the name as stored, with "/" turned into "\"
};

/// The file entries of an archive (folder entries left out) and, when the archive
/// could not be read whole, the reason; `entries` then holds those read before it.
struct ZipDirectory {
    std::vector<ZipDirEntry> entries;
    std::string error; ///< empty when the whole directory was read
};

/// Reads zip archives: directories without inflating, and single entries.
class ZipReader {
public:
    virtual ~ZipReader() = default;

    /// The directory of the archive at `archive_path`; never throws.
    virtual ZipDirectory ReadDirectory(const std::string& archive_path) = 0;
    /// Extracts the entry whose bare file name (the text after its last "/", "\"
    /// or ":") equals `entry_name` into `target_folder` (ending in "/") under that
    /// bare name, replacing an older file. Returns an empty text on success, else
    /// a message naming the archive and the reason; never writes outside
    /// `target_folder`.
    virtual std::string ExtractEntry(
        const std::string& archive_path, const std::string& entry_name, const std::string& target_folder)
        = 0;
};

} // namespace platform

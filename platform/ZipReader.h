#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// One file entry of a zip archive's central directory.
struct ZipDirEntry {
    uint32_t crc32 = 0; ///< the CRC-32 stored in the directory
    std::string name; ///< the name as stored, with "/" turned into "\"
    /// For a packed disk image (".adz", ".dms"), the CRC-32 of the disk it holds,
    /// read by the scan; `crc32` stays the entry's own, which extraction checks.
    std::optional<uint32_t> disk_crc32 = std::nullopt;

    bool operator==(const ZipDirEntry&) const = default;
};

/// The file entries of an archive (folder entries left out) and, when the archive
/// could not be read whole, the reason; `entries` then holds those read before it.
struct ZipDirectory {
    std::vector<ZipDirEntry> entries;
    std::string error; ///< empty when the whole directory was read
};

/// An entry is refused when its declared or actual size is above this: 64 MiB,
/// 35 times a high-density floppy image (1,802,240 bytes) and far above any
/// image format that a game database lists, while a damaged or hostile archive
/// can fill no more than that of the scratch folder before it is stopped.
inline constexpr std::uint64_t MAX_EXTRACTED_SIZE = 64ull * 1024 * 1024;

/// Which entry of an archive to extract, and where to.
struct ZipExtraction {
    std::string archive_path;
    std::string entry_name; ///< the bare file name (the text after the last "/", "\" or ":")
    /// Of several entries with that bare name, the one whose directory CRC-32 is
    /// this; the first entry of the name when none is, or when it is not given.
    std::optional<std::uint32_t> crc32;
    std::string target_folder; ///< ending in "/"
    std::string target_name; ///< the file written in `target_folder`; `entry_name` when empty
};

/// Reads zip archives: directories without inflating, and single entries.
class ZipReader {
public:
    virtual ~ZipReader() = default;

    /// The directory of the archive at `archive_path`; never throws. The scan
    /// reads directories on several threads at once, so this must be safe to call
    /// from them.
    virtual ZipDirectory ReadDirectory(const std::string& archive_path) = 0;
    /// Extracts the chosen entry into `target_folder` under `target_name`,
    /// replacing an older file. The copy is checked against the entry's CRC-32
    /// and MAX_EXTRACTED_SIZE as it is written; a failed extraction leaves no
    /// file behind and the older file as it was. Returns an empty text on
    /// success, else a message naming the entry, the archive and the reason;
    /// never writes outside `target_folder`.
    virtual std::string Extract(const ZipExtraction& extraction) = 0;

    /// Called with a file entry that ReadDirectoryWith() reads, as it stands in
    /// the directory given back (it may be changed), and its content; or, when the
    /// entry could not be read, an empty content and a message naming the entry,
    /// the archive and the reason.
    using EntryContent = std::function<void(ZipDirEntry& entry, const std::string& content, const std::string& error)>;

    /// ReadDirectory(archive_path), and the content of each file entry that
    /// `wanted` selects, when it holds at most `max_bytes`, handed to `take` in
    /// the directory's order once the directory is read, all from one opening
    /// of the archive. Never throws but what `take` throws. Safe to call from
    /// several threads at once.
    virtual ZipDirectory ReadDirectoryWith(const std::string& archive_path,
        const std::function<bool(const ZipDirEntry&)>& wanted, std::uint64_t max_bytes, const EntryContent& take)
        = 0;

    /// Extract() of the first entry with the bare name `entry_name`, under that name.
    std::string ExtractEntry(
        const std::string& archive_path, const std::string& entry_name, const std::string& target_folder)
    {
        return Extract({ archive_path, entry_name, std::nullopt, target_folder, {} });
    }
};

} // namespace platform

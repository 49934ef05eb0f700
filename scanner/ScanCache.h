#pragma once

#include "platform/FileSystem.h"
#include "platform/ZipReader.h"
#include "scanner/RememberedFiles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scanner {

/// The rescan cache in the program folder.
inline constexpr char SCAN_CACHE_FILE[] = "zarvo.cache";
/// A larger cache file is ignored unread: a scan of a million files writes about
/// 200 MB.
inline constexpr uint64_t MAX_SCAN_CACHE_BYTES = uint64_t { 256 } << 20;

/// What earlier scans read, so that a rescan can take an unchanged file's result
/// without opening the file: per loose image its CRC-32, per zip archive its
/// directory, and per folder its listing, each keyed by the path and the whole
/// FileStat: size, modification and change time, device and inode. The change
/// time is the one a user cannot set back, so that a file rewritten in place
/// with its old modification time (as unpacking and `cp -p` do) is read again.
///
/// A scan looks up the previous scan's entries and remembers, for the next one,
/// every file it reads or finds unchanged; only these are saved, so the cache
/// never outgrows the found lists. Look-ups and remembering may go on from
/// several threads at once.
class ScanCache {
public:
    /// An empty cache. Files modified or changed at or after `remember_before_ns`
    /// are not remembered: a change within the same tick of the file system's
    /// clock would leave them with the same times, so such a file is read again.
    explicit ScanCache(int64_t remember_before_ns);

    /// Takes the previous scan's entries from a cache file's `bytes`; anything
    /// damaged, truncated or foreign leaves the cache empty.
    void Load(const std::string& bytes);
    /// The cache file's content: what this scan remembered.
    std::string Serialise() const;
    /// Whether Serialise() would give other bytes than those Load() was given.
    bool Changed() const;

    /// The CRC-32 the previous scan read from the image at `path`, if the file
    /// still has `status`.
    std::optional<uint32_t> ImageCrc(const std::string& path, const platform::FileStat& status) const;
    /// The directory the previous scan read from the archive at `path`, if the
    /// file still has `status`.
    const std::vector<platform::ZipDirEntry>* Listing(const std::string& path, const platform::FileStat& status) const;

    /// The listing the previous scan took of the folder at `path`, if the folder
    /// still has `status`.
    const std::vector<platform::FolderEntry>* FolderListing(
        const std::string& path, const platform::FileStat& status) const;

    /// Remembers an image's CRC-32, read while the file had `status`.
    void RememberImage(const std::string& path, const platform::FileStat& status, uint32_t crc);
    /// Remembers an archive's whole directory, read while the file had `status`.
    void RememberListing(
        const std::string& path, const platform::FileStat& status, const std::vector<platform::ZipDirEntry>& entries);
    /// Remembers a folder's whole listing, taken while the folder had `status`.
    void RememberFolder(
        const std::string& path, const platform::FileStat& status, const std::vector<platform::FolderEntry>& entries);

private:
    /// Whether a file with `stat` changed early enough to be remembered.
    bool Settled(const platform::FileStat& stat) const;

    int64_t m_remember_before_ns;
    bool m_loaded_damaged = false;
    RememberedFiles<uint32_t> m_images;
    RememberedFiles<std::vector<platform::ZipDirEntry>> m_archives;
    RememberedFiles<std::vector<platform::FolderEntry>> m_folders;
};

/// For a scan starting now, the time before which a change is settled: ten
/// seconds ago, so that coarse file-system clocks (2 s on FAT) and small clock
/// differences stay inside.
int64_t SettledBeforeNow();

/// A cache remembering what changed before `remember_before_ns`, holding the
/// previous scan's entries from the cache file at `path`; a missing or
/// unreadable file gives an empty one, and so does a file that does not start
/// like a cache file or is larger than MAX_SCAN_CACHE_BYTES, which is not read
/// past its start.
ScanCache LoadScanCache(
    platform::FileSystem& files, const std::string& path, int64_t remember_before_ns = SettledBeforeNow());

/// Replaces the cache file at `path` atomically by what `cache` remembered,
/// unless that is what the file holds already. A failed write leaves the old file,
/// whose entries the next scan still checks against every file's status, so
/// failures are not reported.
void SaveScanCache(platform::FileSystem& files, const ScanCache& cache, const std::string& path);

} // namespace scanner

#pragma once

#include "platform/DmsUnpacker.h"
#include "platform/FileSystem.h"
#include "platform/ZipReader.h"
#include "scanner/ImageCrcs.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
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
/// A scan asks for each file through ImageCrc(), ArchiveDirectory() or
/// FolderListing(), which give the previous scan's record when the file still has
/// its status and read it otherwise, and keep for the next scan what they gave;
/// only what this scan kept is saved, so the cache never outgrows the found lists.
/// These may be called from several threads at once; Load(), Serialise() and
/// Changed() may not run alongside them.
class ScanCache {
public:
    /// An empty cache. Files modified or changed at or after `remember_before_ns`
    /// are not remembered: a change within the same tick of the file system's
    /// clock would leave them with the same times, so such a file is read again.
    explicit ScanCache(int64_t remember_before_ns);
    /// Moves the records; neither cache may be in use by a scan meanwhile.
    ScanCache(ScanCache&& other) noexcept;
    ScanCache& operator=(ScanCache&& other) noexcept;

    /// Takes the previous scan's records from a cache file's `bytes`; anything
    /// damaged, truncated or foreign leaves the cache empty. Forgets what this scan
    /// kept.
    void Load(const std::string& bytes);
    /// The cache file's content: what this scan kept, all images, then all
    /// archives, then all folders, each in path order.
    std::string Serialise() const;
    /// Whether Serialise() would give other bytes than those Load() was given.
    bool Changed() const;

    /// The CRC-32 of the image at `path`: the previous scan's when `status`, taken
    /// before, is still the file's, otherwise what `read` gives (nothing when the
    /// read gave up). A previous record is stale when `stale` (if given) says so
    /// of its value, as when it lacks what this scan can read; it is read again. Keeps the CRC-32 for the next scan
    /// unless the read gave up or threw, `status` is missing or another type's (a folder's for an image), or the file
    /// changed too recently. Throws what `read` throws.
    std::optional<uint32_t> ImageCrc(const std::string& path, const std::optional<platform::FileStat>& status,
        const std::function<std::optional<uint32_t>()>& read);
    /// ImageCrc() for an image matched by ImageCrcs (a ".dms" by two CRC-32s).
    std::optional<ImageCrcs> ImageCrcsOf(const std::string& path, const std::optional<platform::FileStat>& status,
        const std::function<std::optional<ImageCrcs>()>& read, const std::function<bool(const ImageCrcs&)>& stale = {});
    /// The directory of the archive at `path`, as ImageCrc() gives a CRC-32; a
    /// directory read with an error is not kept, so that its message comes again.
    platform::ZipDirectory ArchiveDirectory(const std::string& path, const std::optional<platform::FileStat>& status,
        const std::function<platform::ZipDirectory()>& read,
        const std::function<bool(const std::vector<platform::ZipDirEntry>&)>& stale = {});
    /// The listing of the folder at `path`, as ImageCrc() gives a CRC-32. Not kept:
    /// an empty listing, which is also what a failed one gives, and a listing
    /// holding links, which lead to a folder or a file as their targets change,
    /// with no change to this folder.
    std::vector<platform::FolderEntry> FolderListing(const std::string& path,
        const std::optional<platform::FileStat>& status,
        const std::function<std::vector<platform::FolderEntry>()>& read);

private:
    template <typename Value> struct Record {
        platform::FileStat status;
        Value value {};

        bool operator==(const Record&) const = default;
    };
    /// One kind of record by path: those the previous scan left, and those this
    /// scan keeps for the next one.
    template <typename Value> struct Records {
        std::map<std::string, Record<Value>> loaded; ///< not changed during a scan
        std::map<std::string, Record<Value>> kept; ///< guarded by m_mutex during a scan
    };

    /// The loaded value of `path` when the file still has `status` and `stale`
    /// (if given) does not hold for it, kept again if it is settled; nothing
    /// otherwise.
    template <typename Value>
    std::optional<Value> Reuse(Records<Value>& records, const std::string& path, const platform::FileStat& status,
        const std::function<bool(const Value&)>& stale = {});
    /// Keeps `value`, read while the file had `status`, if that is settled.
    template <typename Value>
    void Keep(Records<Value>& records, const std::string& path, const platform::FileStat& status, Value value);
    /// Whether a file with `stat` changed early enough to be remembered.
    bool Settled(const platform::FileStat& stat) const;

    int64_t m_remember_before_ns;
    bool m_loaded_damaged = false;
    Records<ImageCrcs> m_images;
    Records<std::vector<platform::ZipDirEntry>> m_archives;
    Records<std::vector<platform::FolderEntry>> m_folders;
    std::mutex m_mutex;
};

/// ReadImageCrcs(path, files, dms, between) through `cache` (may be null), with
/// the image's status taken before it is read; see ScanCache::ImageCrc(). A
/// cached ".dms" known by its own CRC-32 alone, as a scan without `dms` keeps
/// it, is read again when `dms` is given, so that it is unpacked.
std::optional<ImageCrcs> CachedImageCrcs(const std::string& path, platform::FileSystem& files, ScanCache* cache,
    platform::DmsUnpacker* dms, const std::function<bool()>& between);

/// zip.ReadDirectory(path) with the disk CRC-32 of each packed entry (".adz",
/// ".dms") read from its content in the same opening of the archive
/// (zip.ReadDirectoryWith(), PackedImageCrcs()), through
/// `cache` (may be null), with the archive's status taken before it is read; see
/// ScanCache::ArchiveDirectory(). A packed entry that cannot be read or unpacked
/// gives the directory an error (the first one) naming it, and keeps no disk CRC.
/// A cached directory is read again when it lacks a disk CRC-32 that can be
/// read now: of an ".adz" (as an earlier version cached every archive), or of a
/// ".dms" when `dms` is given.
platform::ZipDirectory CachedArchiveDirectory(const std::string& path, platform::FileSystem& files,
    platform::ZipReader& zip, ScanCache* cache, platform::DmsUnpacker* dms = nullptr);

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

/// Replaces the cache file at `path` atomically by what `cache` kept, unless that
/// is what the file holds already. A failed write leaves the old file, whose
/// entries the next scan still checks against every file's status, so failures
/// are not reported.
void SaveScanCache(platform::FileSystem& files, const ScanCache& cache, const std::string& path);

} // namespace scanner

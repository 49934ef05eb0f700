#pragma once

#include "platform/FileSystem.h"
#include "platform/ZipReader.h"
#include "scanner/ScanCache.h"

#include <optional>
#include <string>
#include <vector>

namespace scanner {

/// The directories of a list of archives, read in list order through
/// CachedArchiveDirectory either ahead of time or when they are taken. Reading
/// ahead shows nothing: an error travels in the directory to whoever takes it.
class ArchiveReadAhead {
public:
    /// `zip` (used only when there are archives), `files`, `archives` and `cache`
    /// (may be null) must outlive it.
    ArchiveReadAhead(platform::ZipReader* zip, platform::FileSystem& files, const std::vector<std::string>& archives,
        ScanCache* cache);

    /// Reads the next directory not read yet; false when all are.
    bool ReadNext();
    /// The directory of archive `index`, read now unless it was read ahead; each
    /// is taken once, in order.
    platform::ZipDirectory Take(std::size_t index);

private:
    platform::ZipReader* m_zip; ///< only used when there are archives
    platform::FileSystem& m_files;
    const std::vector<std::string>& m_archives;
    ScanCache* m_cache;
    std::vector<platform::ZipDirectory> m_read; ///< archives 0 .. m_read.size() - 1
};

} // namespace scanner

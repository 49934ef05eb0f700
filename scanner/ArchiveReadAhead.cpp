/*
 * Reads archive directories in list order into a growing vector, either ahead through ReadNext()
 * or on demand through Take().
 */
#include "scanner/ArchiveReadAhead.h"

#include "scanner/CachedReads.h"

namespace scanner {

ArchiveReadAhead::ArchiveReadAhead(
    platform::ZipReader* zip, platform::FileSystem& files, const std::vector<std::string>& archives, ScanCache* cache)
    : m_zip(zip)
    , m_files(files)
    , m_archives(archives)
    , m_cache(cache)
{
}

bool ArchiveReadAhead::ReadNext()
{
    if (m_read.size() >= m_archives.size())
        return false;
    m_read.push_back(CachedArchiveDirectory(m_archives[m_read.size()], m_files, *m_zip, m_cache));
    return true;
}

platform::ZipDirectory ArchiveReadAhead::Take(std::size_t index)
{
    // Reads forward up to `index`, so every directory before it is read and kept as well.
    while (m_read.size() <= index && ReadNext()) { }
    return std::move(m_read[index]);
}

} // namespace scanner

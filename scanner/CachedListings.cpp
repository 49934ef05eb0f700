#include "scanner/CachedListings.h"

namespace scanner {

std::vector<platform::FolderEntry> CachedListings::ListFolder(const std::string& folder)
{
    if (m_stop != nullptr && *m_stop)
        return {};
    const auto [listing, added] = m_listings.try_emplace(folder);
    if (added) {
        const auto list = [&] { return m_files.ListFolder(folder); };
        // The status is taken before listing, so that a change during the listing
        // shows as a different status next time.
        listing->second = m_cache == nullptr ? list() : m_cache->FolderListing(folder, Stat(folder), list);
    }
    return listing->second;
}

std::optional<platform::FileStat> CachedListings::Stat(const std::string& path)
{
    const auto [stat, added] = m_stats.try_emplace(path);
    if (added)
        stat->second = m_files.Stat(path);
    return stat->second;
}

} // namespace scanner

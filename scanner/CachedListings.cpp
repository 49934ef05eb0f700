#include "scanner/CachedListings.h"

#include <algorithm>

namespace scanner {

std::vector<platform::FolderEntry> CachedListings::ListFolder(const std::string& folder)
{
    if (m_stop != nullptr && *m_stop)
        return {};
    const auto [listing, added] = m_listings.try_emplace(folder);
    if (added)
        listing->second = ListThroughCache(folder);
    return listing->second;
}

std::vector<platform::FolderEntry> CachedListings::ListThroughCache(const std::string& folder)
{
    if (m_cache == nullptr)
        return m_files.ListFolder(folder);
    // The status is taken before listing, so that a change during the listing
    // shows as a different status next time.
    std::optional<platform::FileStat> status = Stat(folder);
    if (status && status->type != platform::FileType::Folder)
        status.reset();
    if (status) {
        if (const std::vector<platform::FolderEntry>* entries = m_cache->FolderListing(folder, *status)) {
            m_cache->RememberFolder(folder, *status, *entries);
            return *entries;
        }
    }
    std::vector<platform::FolderEntry> entries = m_files.ListFolder(folder);
    // Not remembered: an empty listing, which is also what a failed one gives,
    // and a folder holding links, which lead to a folder or a file as their
    // targets change, with no change to this folder.
    const bool holds_link
        = std::any_of(entries.begin(), entries.end(), [](const platform::FolderEntry& entry) { return entry.is_link; });
    if (status && !entries.empty() && !holds_link)
        m_cache->RememberFolder(folder, *status, entries);
    return entries;
}

std::optional<platform::FileStat> CachedListings::Stat(const std::string& path)
{
    const auto [stat, added] = m_stats.try_emplace(path);
    if (added)
        stat->second = m_files.Stat(path);
    return stat->second;
}

} // namespace scanner

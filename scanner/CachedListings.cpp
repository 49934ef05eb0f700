#include "scanner/CachedListings.h"

namespace scanner {

std::vector<platform::FolderEntry> CachedListings::ListFolder(const std::string& folder)
{
    const auto [listing, added] = m_listings.try_emplace(folder);
    if (added)
        listing->second = m_files.ListFolder(folder);
    return listing->second;
}

std::string CachedListings::FolderIdentity(const std::string& folder)
{
    const auto [identity, added] = m_identities.try_emplace(folder);
    if (added)
        identity->second = m_files.FolderIdentity(folder);
    return identity->second;
}

} // namespace scanner

#pragma once

#include "platform/FileSystem.h"
#include "scanner/ScanCache.h"

#include <map>
#include <string>
#include <vector>

namespace scanner {

/// A file system that remembers the folder listings and stats it
/// passes on, so that the two searches of one scan list each folder once. With a
/// rescan cache, a folder whose status is what the last scan found is not listed
/// again, and every folder listed whole is remembered there for the next scan.
/// Everything else goes straight to the file system below.
class CachedListings : public platform::FileSystem {
public:
    /// `cache` may be null; both must outlive this.
    explicit CachedListings(platform::FileSystem& files, ScanCache* cache = nullptr)
        : m_files(files)
        , m_cache(cache)
    {
    }

    /// Asked once per path and scan.
    std::optional<platform::FileStat> Stat(const std::string& path) override;
    void CreateFolder(const std::string& path) override { m_files.CreateFolder(path); }
    bool DeleteFile(const std::string& path) override { return m_files.DeleteFile(path); }
    std::vector<platform::FolderEntry> ListFolder(const std::string& folder) override;
    std::unique_ptr<platform::InputFile> OpenRead(const std::string& path) override { return m_files.OpenRead(path); }
    std::optional<std::string> ReadWholeFile(const std::string& path) override { return m_files.ReadWholeFile(path); }
    void ReplaceFile(const std::string& path, const std::string& content) override
    {
        m_files.ReplaceFile(path, content);
    }

private:
    /// The folder's listing from the rescan cache when it is unchanged, else from
    /// the file system below.
    std::vector<platform::FolderEntry> ListThroughCache(const std::string& folder);

    platform::FileSystem& m_files;
    ScanCache* m_cache;
    std::map<std::string, std::vector<platform::FolderEntry>> m_listings;
    std::map<std::string, std::optional<platform::FileStat>> m_stats;
};

} // namespace scanner

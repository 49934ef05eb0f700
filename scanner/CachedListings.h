#pragma once

#include "platform/FileSystem.h"
#include "scanner/ScanCache.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace scanner {

/// A file system that remembers the folder listings and stats it
/// passes on, so that the two searches of one scan list each folder once. With a
/// rescan cache, each folder is listed through ScanCache::FolderListing(), with
/// its status taken before: one whose status is what the last scan found is not
/// listed again.
/// Everything else goes straight to the file system below.
class CachedListings : public platform::FileSystem {
public:
    /// `cache` and `stop` may be null; all must outlive this. Once `stop` is set,
    /// every folder lists empty, so that a search ends at once.
    explicit CachedListings(
        platform::FileSystem& files, ScanCache* cache = nullptr, const std::atomic<bool>* stop = nullptr)
        : m_files(files)
        , m_cache(cache)
        , m_stop(stop)
    {
    }

    /// Asked once per path and scan.
    std::optional<platform::FileStat> Stat(const std::string& path) override;
    void CreateFolder(const std::string& path) override { m_files.CreateFolder(path); }
    bool DeleteFile(const std::string& path) override { return m_files.DeleteFile(path); }
    bool DeleteFolder(const std::string& path) override { return m_files.DeleteFolder(path); }
    bool RenameNoReplace(const std::string& from, const std::string& to) override
    {
        return m_files.RenameNoReplace(from, to);
    }
    std::vector<platform::FolderEntry> ListFolder(const std::string& folder) override;
    std::unique_ptr<platform::InputFile> OpenRead(const std::string& path) override { return m_files.OpenRead(path); }
    std::optional<std::string> ReadWholeFile(const std::string& path) override { return m_files.ReadWholeFile(path); }
    void ReplaceFile(const std::string& path, const std::string& content) override
    {
        m_files.ReplaceFile(path, content);
    }

private:
    platform::FileSystem& m_files;
    ScanCache* m_cache;
    const std::atomic<bool>* m_stop;
    std::map<std::string, std::vector<platform::FolderEntry>> m_listings;
    std::map<std::string, std::optional<platform::FileStat>> m_stats;
};

} // namespace scanner

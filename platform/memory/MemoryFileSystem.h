#pragma once

#include "platform/FileSystem.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace platform::memory {

/// A file tree held in memory. Folders list their entries in the order they were
/// added, so tests control what a real file system leaves to chance. Paths are
/// absolute and "/"-separated; repeated or trailing "/" do not matter, and links
/// are followed wherever they stand in a path. Each new file gets an inode number
/// of its own, the one a deleted file freed last if there is one, as on most real
/// file systems. Each change gives a modification and change time one second
/// after the last change, to the folder too when an entry is added, replaced or
/// deleted. Every operation may be called from two threads at once.
class MemoryFileSystem : public FileSystem {
public:
    MemoryFileSystem();

    /// Adds a folder and any missing parents.
    void AddFolder(const std::string& path);
    /// Adds a file, creating missing parent folders, or rewrites an existing one in
    /// place (same inode, new modification time).
    void AddFile(const std::string& path, std::string content);
    /// Sets a file's modification time, as `touch` does; its change time moves on.
    void SetModified(const std::string& path, int64_t modified_ns);
    /// Adds a symbolic link at `path` that points to the absolute path `target`.
    void AddLink(const std::string& path, const std::string& target);

    /// The size of a folder is its number of entries; every node lies on device 1.
    std::optional<FileStat> Stat(const std::string& path) override;
    void CreateFolder(const std::string& path) override;
    bool DeleteFile(const std::string& path) override;
    bool DeleteFolder(const std::string& path) override;
    /// Moves the node and everything under it; `to`'s parent must be a folder.
    bool RenameNoReplace(const std::string& from, const std::string& to) override;
    std::vector<FolderEntry> ListFolder(const std::string& folder) override;
    std::unique_ptr<InputFile> OpenRead(const std::string& path) override;
    std::optional<std::string> ReadWholeFile(const std::string& path) override;
    /// Replaces or adds the file at once, as the rename of a complete temporary
    /// file would; a link at `path` is replaced, a folder is refused.
    void ReplaceFile(const std::string& path, const std::string& content) override;

    /// The content of the file at `path`; throws when there is none.
    std::string Content(const std::string& path) const;

    std::set<std::string> unlistable; ///< folders (as added) whose listing fails
    std::set<std::string> unopenable; ///< files (as added) that exist but cannot be opened
    std::set<std::string> unreadable; ///< files (as added) whose first read fails
    /// Ways a replace can fail, as the real file system fails them: the old file
    /// stays as it is.
    enum class ReplaceFailure {
        DiskFull, ///< the temporary file cannot be written: no space left
        RenameRefused, ///< the temporary file cannot be renamed over the old one
    };
    /// Replaces of these paths (as given) fail.
    std::map<std::string, ReplaceFailure> failing_replaces;
    /// Called after every read, on the reading thread, with the path asked for and
    /// the byte count read.
    std::function<void(const std::string& path, std::size_t got)> on_read;

private:
    enum class Kind { File, Folder, Link };
    struct Node {
        Kind kind = Kind::Folder;
        std::string content; ///< a file's bytes
        uint64_t inode = 0;
        int64_t modified_ns = 0;
        int64_t changed_ns = 0;
        std::string target; ///< a link's target, normalised
        std::vector<std::string> children; ///< a folder's entry names, in order added
    };

    static std::string Normalise(const std::string& path);
    /// The normalised path with every link resolved; empty when it leads nowhere.
    std::string Resolve(const std::string& path) const;
    const Node* Find(const std::string& path) const;
    Node& AddNode(const std::string& path, Kind kind);
    /// The inode of a new file.
    uint64_t NewInode();
    /// Gives the folder holding the normalised `path` the time of the last change.
    void TouchParent(const std::string& path);

    std::map<std::string, Node> m_nodes; ///< by normalised path without links
    uint64_t m_last_inode = 0;
    std::vector<uint64_t> m_free_inodes; ///< of deleted files, the last freed at the back
    int64_t m_last_change_ns = 1'600'000'000'000'000'000; ///< September 2020
    mutable std::recursive_mutex m_mutex;
};

} // namespace platform::memory

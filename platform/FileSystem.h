#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// One entry of a folder listing.
struct FolderEntry {
    std::string name;
    bool is_folder = false; ///< a folder, or a link to one
    bool is_link = false; ///< a symbolic link

    bool operator==(const FolderEntry&) const = default;
};

/// What tells one version of a plain file from another without reading it.
struct FileStatus {
    uint64_t size = 0; ///< bytes
    int64_t modified_ns = 0; ///< last modification, nanoseconds since 1970
    uint64_t inode = 0; ///< the file's number on its file system

    bool operator==(const FileStatus&) const = default;
};

/// A file opened for reading raw bytes.
class InputFile {
public:
    virtual ~InputFile() = default;

    /// Reads up to `size` bytes; returns how many, 0 at the end. Throws IoError.
    virtual std::size_t Read(unsigned char* buffer, std::size_t size) = 0;
};

/// The file-system operations the logic needs. Paths are byte strings, used
/// exactly as given. The scan reads files on a second thread while the window's
/// thread goes on, so every operation must be safe to call from two threads at
/// once.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    /// Whether `path` names an existing plain file (a link to one counts).
    virtual bool IsFile(const std::string& path) = 0;
    /// Whether `path` names an existing folder.
    virtual bool IsFolder(const std::string& path) = 0;
    /// Creates one folder level; failures are not reported.
    virtual void CreateFolder(const std::string& path) = 0;
    /// Deletes a plain file; returns false when it could not (failures not reported).
    virtual bool DeleteFile(const std::string& path) = 0;
    /// The entries of a folder ("." and ".." left out), in the file system's order;
    /// empty when the folder cannot be listed.
    virtual std::vector<FolderEntry> ListFolder(const std::string& folder) = 0;
    /// Identity of a folder (device and inode), for spotting link cycles; empty when unknown.
    virtual std::string FolderIdentity(const std::string& folder) = 0;
    /// Size, time of the last change and inode of the folder at `folder` (links
    /// followed); nothing when no folder is there or it cannot be examined. Adding,
    /// removing or renaming an entry changes the time, and so does a change of the
    /// folder's permissions.
    virtual std::optional<FileStatus> FolderStatus(const std::string& folder) = 0;
    /// Size, modification time and inode of the plain file at `path` (links
    /// followed); nothing when no plain file is there or it cannot be examined.
    virtual std::optional<FileStatus> Status(const std::string& path) = 0;
    /// Opens a file for reading. Throws IoError naming the file and the reason.
    virtual std::unique_ptr<InputFile> OpenRead(const std::string& path) = 0;
    /// The whole content of the file at `path`; nothing when no file is there.
    /// Throws IoError naming the file and the reason when it exists but cannot be read.
    virtual std::optional<std::string> ReadWholeFile(const std::string& path) = 0;
    /// Replaces the file at `path` by `content` atomically: the content goes to a
    /// temporary file in the same folder, which is renamed over the old one, so that
    /// a full disk or a failed write never leaves a truncated file, and a link named
    /// like the file is replaced rather than written through. A replaced file keeps
    /// its permission bits. Throws IoError naming `path` and the reason; the old file
    /// is then unchanged. Nothing is synced to the disk: a crash of the program leaves
    /// the old or the new content whole, but after a crash of the whole system the
    /// file may hold less than either, where the file system does not order the
    /// content before the rename itself.
    virtual void ReplaceFile(const std::string& path, const std::string& content) = 0;
};

} // namespace platform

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

/// What a path names.
enum class FileType {
    File, ///< a plain file
    Folder,
    Other, ///< a FIFO, a socket or a device
};

/// What the file system tells of a file or folder without opening it. A change
/// of the content or of the entries gives other values here, unless the change
/// falls into the same tick of the file system's clock as the one before.
struct FileStat {
    FileType type = FileType::Other;
    uint64_t size = 0; ///< bytes; of a folder, what the file system reports
    int64_t modified_ns = 0; ///< last modification, nanoseconds since 1970; can be set to any time
    /// Last change of the content, the entries or the file's own data (times,
    /// permissions, links), nanoseconds since 1970; set by the system alone, so a
    /// rewrite that sets the old modification time again still moves it.
    int64_t changed_ns = 0;
    uint64_t device = 0; ///< the file system it lies on
    uint64_t inode = 0; ///< its number on that file system

    bool operator==(const FileStat&) const = default;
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

    /// What is at `path`, links followed; nothing when nothing is there (a broken
    /// link included) or it cannot be examined.
    virtual std::optional<FileStat> Stat(const std::string& path) = 0;
    /// Whether `path` names an existing plain file (a link to one counts).
    bool IsFile(const std::string& path) { return IsOfType(path, FileType::File); }
    /// Whether `path` names an existing folder (a link to one counts).
    bool IsFolder(const std::string& path) { return IsOfType(path, FileType::Folder); }
    /// Creates one folder level; failures are not reported.
    virtual void CreateFolder(const std::string& path) = 0;
    /// Deletes a plain file; returns false when it could not (failures not reported).
    virtual bool DeleteFile(const std::string& path) = 0;
    /// Deletes an empty folder; returns false when it could not (failures not reported).
    virtual bool DeleteFolder(const std::string& path) = 0;
    /// Renames the file or folder at `from` to `to` in the same file system, never
    /// replacing anything: returns false, changing nothing, when `to` exists or the
    /// rename fails otherwise (failures not reported).
    virtual bool RenameNoReplace(const std::string& from, const std::string& to) = 0;
    /// The entries of a folder ("." and ".." left out), in the file system's order;
    /// empty when the folder cannot be listed.
    virtual std::vector<FolderEntry> ListFolder(const std::string& folder) = 0;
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

private:
    bool IsOfType(const std::string& path, FileType type)
    {
        const std::optional<FileStat> stat = Stat(path);
        return stat && stat->type == type;
    }
};

} // namespace platform

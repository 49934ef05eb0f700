#pragma once

#include "platform/FileSystem.h"

#include <cstddef>
#include <sys/types.h>

namespace platform::linux_desktop {

/// The real file system through POSIX calls; paths are used as bytes.
class PosixFileSystem : public FileSystem {
public:
    std::optional<FileStat> Stat(const std::string& path) override;
    void CreateFolder(const std::string& path) override;
    bool DeleteFile(const std::string& path) override;
    bool DeleteFolder(const std::string& path) override;
    /// Through renameat2 with RENAME_NOREPLACE, so that a folder that appeared
    /// meanwhile is never replaced.
    bool RenameNoReplace(const std::string& from, const std::string& to) override;
    std::vector<FolderEntry> ListFolder(const std::string& folder) override;
    std::unique_ptr<InputFile> OpenRead(const std::string& path) override;
    std::optional<std::string> ReadWholeFile(const std::string& path) override;
    void ReplaceFile(const std::string& path, const std::string& content) override;
};

/// Writes all `size` bytes at `data` to `fd`, going on after interruptions; 0 when
/// done, else the errno value of the failure.
int WriteAll(int fd, const char* data, std::size_t size);

/// The mode a new file gets from this process: 0666 less the umask.
mode_t NewFileMode();

} // namespace platform::linux_desktop

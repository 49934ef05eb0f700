#pragma once

#include "platform/FileSystem.h"

namespace platform::linux_desktop {

/// The real file system through POSIX calls; paths are used as bytes.
class PosixFileSystem : public FileSystem {
public:
    bool IsFile(const std::string& path) override;
    bool IsFolder(const std::string& path) override;
    void CreateFolder(const std::string& path) override;
    bool DeleteFile(const std::string& path) override;
    std::vector<FolderEntry> ListFolder(const std::string& folder) override;
    std::string FolderIdentity(const std::string& folder) override;
    std::optional<FileStatus> Status(const std::string& path) override;
    std::unique_ptr<InputFile> OpenRead(const std::string& path) override;
};

} // namespace platform::linux_desktop

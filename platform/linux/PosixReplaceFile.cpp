#include "platform/linux/PosixFileSystem.h"

#include "platform/IoError.h"
#include "platform/TemporaryFileName.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::linux_desktop {

int WriteAll(int fd, const char* data, std::size_t size)
{
    std::size_t left = size;
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void PosixFileSystem::ReplaceFile(const std::string& path, const std::string& content)
{
    std::string temp_path = TemporaryFileTemplate(path);
    const int fd = ::mkstemp(temp_path.data());
    if (fd < 0)
        throw MakeIoError("write", path, errno);
    struct stat old_info { };
    ::fchmod(fd, ::stat(path.c_str(), &old_info) == 0 ? (old_info.st_mode & 07777) : NewFileMode());
    int error = WriteAll(fd, content.data(), content.size());
    // No fsync before the rename: the scan replaces the collection file several
    // times a second, and syncing each one made the whole scan about 2.5 times as
    // slow when it saved after every disk (bench/README.md).
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp_path.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp_path.c_str());
        throw MakeIoError("write", path, error);
    }
}

} // namespace platform::linux_desktop

#include "platform/linux/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::linux_desktop {

int OpenRegularFile(const std::string& path, struct stat* info)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; O_NOCTTY keeps a
    // terminal from becoming the program's.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat own_info { };
    if (info == nullptr)
        info = &own_info;
    int error = 0;
    if (::fstat(fd, info) != 0)
        error = errno;
    else if (S_ISDIR(info->st_mode))
        error = EISDIR;
    else if (!S_ISREG(info->st_mode))
        error = ENOENT;
    // O_NONBLOCK is the only status flag the open set, so clearing all of them
    // needs no F_GETFL first (the scan opens thousands of files).
    else if (::fcntl(fd, F_SETFL, 0) != 0)
        error = errno;
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

int ReadRegularFile(const std::string& path, std::string& content)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return errno;
    char buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return error;
}

} // namespace platform::linux_desktop

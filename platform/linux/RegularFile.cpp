#include "platform/linux/RegularFile.h"

#include <algorithm>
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
    struct stat info { };
    const int fd = OpenRegularFile(path, &info);
    if (fd < 0)
        return errno;
    // Read straight into the string, sized for the file as it stood at the open
    // (and one byte more, to see its end in the same read): growing it block by
    // block copied a 10 MB collection file over and over at every start.
    const std::size_t start = content.size();
    std::size_t length = 0;
    int error = 0;
    for (;;) {
        if (content.size() - start == length)
            content.resize(start + std::max<std::size_t>(2 * length, static_cast<std::size_t>(info.st_size) + 1));
        const ssize_t got = ::read(fd, content.data() + start + length, content.size() - start - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        length += static_cast<std::size_t>(got);
    }
    content.resize(start + length);
    ::close(fd);
    return error;
}

} // namespace platform::linux_desktop

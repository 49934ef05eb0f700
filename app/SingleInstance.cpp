#include "app/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

SingleInstance::SingleInstance(const std::string& lock_path, unsigned mode)
{
    // In a shared folder another user could plant something at this name:
    // O_NOFOLLOW refuses a link, O_NONBLOCK keeps a FIFO from holding the open, and
    // anything but a regular file is no lock.
    constexpr int FLAGS = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    m_fd = ::open(lock_path.c_str(), FLAGS | O_CREAT | O_EXCL, mode);
    // The umask may have taken bits away that the other users of the folder need.
    if (m_fd >= 0)
        ::fchmod(m_fd, mode);
    else if (errno == EEXIST)
        m_fd = ::open(lock_path.c_str(), FLAGS);
    if (m_fd < 0)
        return;
    struct stat info { };
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }

    int result;
    do
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return;
    m_another_copy_runs = errno == EWOULDBLOCK;
    ::close(m_fd);
    m_fd = -1;
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string SingleInstance::DefaultLockPath()
{
    const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
    struct stat info { };
    if (runtime_dir && runtime_dir[0] == '/' && ::stat(runtime_dir, &info) == 0 && S_ISDIR(info.st_mode))
        return std::string(runtime_dir) + "/ZarVO.lock";
    std::error_code error;
    std::string temp = std::filesystem::temp_directory_path(error).string();
    if (error || temp.empty())
        temp = "/tmp";
    if (temp.back() != '/')
        temp += '/';
    return temp + "ZarVO-" + std::to_string(::getuid()) + ".lock";
}

std::string SingleInstance::ProgramFolderLockPath(const std::string& app_dir)
{
    return app_dir + ".zarvo.lock";
}

} // namespace app

#include "bridge/ShortLinks.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace bridge {
namespace {

constexpr const char* OWN_FOLDER = "/zarvo-uae-bridge";
constexpr const char* START_PREFIX = "start-";
constexpr const char* LOCK_FILE = "lock";

std::string SystemReason()
{
    return std::strerror(errno);
}

/// The user's folder for the bridge inside `runtime_dir`, opened without following
/// a link and only when it is the user's own and closed to everyone else; -1 with
/// `problem` set otherwise.
int OpenPrivateFolder(const std::string& runtime_dir, bool create, std::string& problem)
{
    if (runtime_dir.empty() || runtime_dir.front() != '/') {
        problem = "XDG_RUNTIME_DIR does not name the user's runtime folder";
        return -1;
    }
    const std::string path = runtime_dir + OWN_FOLDER;
    if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = "cannot make " + path + ": " + SystemReason();
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot open the folder " + path + ": " + SystemReason();
        return -1;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        ::close(fd);
        problem = path + " is not a folder private to this user";
        return -1;
    }
    return fd;
}

/// The names in the folder `fd`, "." and ".." left out.
std::vector<std::string> Names(int fd)
{
    std::vector<std::string> names;
    const int listing = ::dup(fd);
    DIR* folder = listing < 0 ? nullptr : ::fdopendir(listing);
    if (folder == nullptr) {
        if (listing >= 0)
            ::close(listing);
        return names;
    }
    ::rewinddir(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(folder);
    return names;
}

// Only the links and the lock that a start made: unlinkat never follows a link,
// and a folder in there, which no start makes, stays and keeps the start's
// folder with it.
void RemoveStartFolder(int own_fd, int start_fd, const std::string& name)
{
    for (const std::string& entry : Names(start_fd))
        ::unlinkat(start_fd, entry.c_str(), 0);
    ::unlinkat(own_fd, name.c_str(), AT_REMOVEDIR);
}

/// Removes the start folders whose lock nobody holds. The caller holds the lock of
/// the bridge's folder, under which a start makes its folder and takes its lock,
/// so a folder without its lock file is one whose bridge died in between.
void RemoveEndedStarts(int own_fd)
{
    for (const std::string& name : Names(own_fd)) {
        if (name.rfind(START_PREFIX, 0) != 0)
            continue;
        const int start_fd = ::openat(own_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (start_fd < 0)
            continue;
        const int lock_fd = ::openat(start_fd, LOCK_FILE, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        const bool ended = lock_fd < 0 ? errno == ENOENT : ::flock(lock_fd, LOCK_EX | LOCK_NB) == 0;
        if (ended)
            RemoveStartFolder(own_fd, start_fd, name);
        if (lock_fd >= 0)
            ::close(lock_fd);
        ::close(start_fd);
    }
}

/// The extension of the file name at the end of `path` (".adf"), when it is short
/// and plain; empty otherwise.
std::string Extension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos || path.size() - dot > 8)
        return {};
    for (std::size_t i = dot + 1; i < path.size(); ++i) {
        const char c = path[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return {};
    }
    return path.substr(dot);
}

} // namespace

ShortLinks::ShortLinks(std::string runtime_dir)
    : m_runtime_dir(std::move(runtime_dir))
{
    std::string problem;
    const int own_fd = OpenPrivateFolder(m_runtime_dir, false, problem);
    if (own_fd < 0)
        return; // nothing of ours to clean up
    if (::flock(own_fd, LOCK_EX) == 0)
        RemoveEndedStarts(own_fd);
    ::close(own_fd);
}

ShortLinks::~ShortLinks()
{
    if (m_start_fd >= 0 && !m_kept) {
        std::string problem;
        const int own_fd = OpenPrivateFolder(m_runtime_dir, false, problem);
        if (own_fd >= 0) {
            RemoveStartFolder(own_fd, m_start_fd, m_start_folder.substr(m_start_folder.rfind('/') + 1));
            ::close(own_fd);
        }
    }
    if (m_start_fd >= 0)
        ::close(m_start_fd);
    if (m_lock_fd >= 0)
        ::close(m_lock_fd);
}

std::string ShortLinks::Link(const std::string& path, const std::string& name)
{
    if (m_start_fd < 0) {
        std::string problem;
        const int own_fd = OpenPrivateFolder(m_runtime_dir, true, problem);
        if (own_fd < 0)
            throw std::runtime_error(problem);
        ::flock(own_fd, LOCK_EX);
        std::string folder = m_runtime_dir + OWN_FOLDER + "/" + START_PREFIX + "XXXXXX";
        if (::mkdtemp(folder.data()) == nullptr) {
            problem = "cannot make a folder in " + m_runtime_dir + OWN_FOLDER + ": " + SystemReason();
            ::close(own_fd);
            throw std::runtime_error(problem);
        }
        m_start_folder = folder;
        m_start_fd = ::openat(
            own_fd, folder.substr(folder.rfind('/') + 1).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Without close-on-exec: fs-uae inherits the descriptor, and with it the lock.
        if (m_start_fd >= 0)
            m_lock_fd = ::openat(m_start_fd, LOCK_FILE, O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (m_lock_fd < 0 || ::flock(m_lock_fd, LOCK_EX | LOCK_NB) != 0) {
            problem = "cannot lock " + folder + ": " + SystemReason();
            ::close(own_fd);
            throw std::runtime_error(problem);
        }
        ::close(own_fd);
    }
    const std::string link_name = name + Extension(path);
    // The link is read from its own folder, so a relative path is made absolute.
    std::error_code error;
    const std::string target = path.front() == '/' ? path : std::filesystem::absolute(path, error).string();
    if (::symlinkat(target.c_str(), m_start_fd, link_name.c_str()) != 0)
        throw std::runtime_error("cannot make a link in " + m_start_folder + ": " + SystemReason());
    return m_start_folder + "/" + link_name;
}

} // namespace bridge

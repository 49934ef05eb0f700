#include "platform/linux/XdmsUnpacker.h"

#include "platform/linux/DesktopHandler.h"
#include "platform/linux/PosixFileSystem.h"
#include "platform/linux/RegularFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform::linux_desktop {
namespace {

/// A private folder under the system's temporary folder, removed with all it
/// holds when this ends.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/zarvo-dms-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
        else
            m_error = errno;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_path; }
    int Error() const { return m_error; }

private:
    std::string m_path;
    int m_error = 0;
};

/// Writes `content` to a new file at `path`; 0 or the errno of the failure.
int WriteNewFile(const std::string& path, const std::string& content)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = WriteAll(fd, content.data(), content.size());
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

/// Waits for `pid` at most `limit`; kills it when it runs longer. Its wait
/// status, and whether it was killed.
int WaitOrKill(pid_t pid, std::chrono::milliseconds limit, bool& killed)
{
    killed = false;
    // Through syscall(): Debian 12's glibc declares pidfd_open() without C linkage for C++.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd ready { pidfd, POLLIN, 0 };
        int polled = 0;
        do
            polled = ::poll(&ready, 1, static_cast<int>(limit.count()));
        while (polled < 0 && errno == EINTR);
        ::close(pidfd);
        killed = polled == 0;
    } else {
        // Without a process descriptor (an old kernel) the child is polled.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                killed = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!killed)
            return status;
    }
    if (killed)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    return status;
}

/// The last line xdms wrote, without the temporary file's name it begins with.
std::string LastMessage(const std::string& log)
{
    std::string line;
    std::size_t end = log.find_last_not_of(" \r\n");
    if (end != std::string::npos) {
        const std::size_t start = log.find_last_of('\n', end);
        line = log.substr(
            start == std::string::npos ? 0 : start + 1, end + 1 - (start == std::string::npos ? 0 : start + 1));
    }
    const std::size_t colon = line.find(" : ");
    return colon == std::string::npos ? line : line.substr(colon + 3);
}

} // namespace

XdmsUnpacker::XdmsUnpacker(std::string program, std::chrono::milliseconds time_limit)
    : m_program(std::move(program))
    , m_time_limit(time_limit)
{
}

std::unique_ptr<XdmsUnpacker> XdmsUnpacker::IfInstalled()
{
    return IsOnPath("xdms") ? std::make_unique<XdmsUnpacker>() : nullptr;
}

DmsUnpacked XdmsUnpacker::Unpack(const std::string& packed, std::size_t max_disk_bytes)
{
    const TemporaryFolder folder;
    if (folder.Path().empty())
        return { {}, std::string("Cannot make a temporary folder: ") + std::strerror(folder.Error()) };
    const std::string input = folder.Path() + "/in.dms";
    const std::string output = folder.Path() + "/out.adf";
    const std::string log = folder.Path() + "/log";
    if (const int error = WriteNewFile(input, packed))
        return { {}, "Cannot write \"" + input + "\": " + std::strerror(error) };
    const int log_fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (log_fd < 0)
        return { {}, "Cannot write \"" + log + "\": " + std::strerror(errno) };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, log_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, log_fd, 2);
    const std::string output_argument = "+" + output;
    std::vector<char*> argv { const_cast<char*>(m_program.c_str()), const_cast<char*>("u"),
        const_cast<char*>(input.c_str()), const_cast<char*>(output_argument.c_str()), nullptr };
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, m_program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(log_fd);
    if (spawned != 0)
        return { {}, "Cannot run " + m_program + ": " + std::strerror(spawned) };
    // The size limit on the files it writes: one byte more than allowed shows
    // as a larger disk, and a hostile file cannot fill the disk. Set at once
    // after the start, long before xdms has read its input.
    const rlimit file_size { max_disk_bytes + 1, max_disk_bytes + 1 };
    ::prlimit(pid, RLIMIT_FSIZE, &file_size, nullptr);
    bool killed = false;
    const int status = WaitOrKill(pid, m_time_limit, killed);

    DmsUnpacked result;
    if (killed)
        return { {}, m_program + " took longer than " + std::to_string(m_time_limit.count()) + " ms" };
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
        return { {}, "It holds more than " + std::to_string(max_disk_bytes) + " bytes" };
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string messages;
        ReadRegularFile(log, messages);
        const std::string message = LastMessage(messages);
        return { {}, m_program + ": " + (message.empty() ? "failed" : message) };
    }
    if (const int error = ReadRegularFile(output, result.disk))
        return { {}, m_program + ": no disk image written (" + std::strerror(error) + ")" };
    if (result.disk.size() > max_disk_bytes)
        return { {}, "It holds more than " + std::to_string(max_disk_bytes) + " bytes" };
    return result;
}

} // namespace platform::linux_desktop

/*
 * Registers a program as the desktop's handler of ".uae" files inside one XDG data folder. It
 * refuses paths that an Exec line cannot carry and writes a desktop entry and a shared-mime-info
 * package atomically. It then runs the freedesktop update tools and xdg-mime in child processes
 * whose XDG_DATA_HOME points at that folder. The Exec line passes the state folder, so the handler
 * later records into the same installation. The files are written before the tools run, because
 * the tools read them.
 */
#include "tools/test_emulator/Install.h"

#include "tools/test_emulator/FileText.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace tools {

namespace {

// Characters that a desktop entry's Exec key would need to quote; the generic
// xdg-open splits Exec at blanks and ignores quotes, so such paths cannot work.
void RefuseUnquotablePath(const std::string& path)
{
    // One such character anywhere in the path refuses it; for example "/home/a b/prog" fails on
    // the blank.
    if (path.find_first_of(" \t\n\r\"'\\><~|&;$*?#()`%") != std::string::npos)
        throw std::runtime_error(
            "Cannot register " + path + " as a file handler: the path holds a blank or a character that needs quoting");
}

/// Runs a tool with XDG_DATA_HOME set to `xdg_data_home`; throws when it fails.
void RunTool(const std::vector<std::string>& arguments, const std::string& xdg_data_home)
{
    // argv borrows the strings' buffers, so `arguments` must outlive the exec; execvp needs the
    // trailing null to end the list.
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("Cannot start " + arguments[0] + ": " + std::strerror(errno));
    if (child == 0) {
        // This is set only in the child, so the caller's own environment stays unchanged.
        setenv("XDG_DATA_HOME", xdg_data_home.c_str(), 1);
        execvp(argv[0], argv.data());
        // This is reached only when execvp fails; _exit skips the handlers and stream buffers
        // copied from the parent, and 127 makes the parent's status check report a failure.
        _exit(127);
    }
    int status = 0;
    // The wait is retried when a signal interrupts it, so the child's status is still collected.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    // A child that was killed by a signal counts as a failure, just like a non-zero exit.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed for " + xdg_data_home);
}

bool OnPath(const std::string& tool)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t begin = 0;
    // Using <= lets the entry after the last ':' be tried: for "/a:/b", begin is 0, then 3, then
    // 6, which is past the size of 5 and ends the loop.
    while (begin <= folders.size()) {
        std::size_t end = folders.find(':', begin);
        if (end == std::string::npos)
            end = folders.size();
        // An empty PATH entry, as in "a::b", gives the candidate "/tool".
        const std::string candidate = folders.substr(begin, end - begin) + "/" + tool;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        begin = end + 1;
    }
    return false;
}

} // namespace

std::string StateFolder(const std::string& xdg_data_home)
{
    // The folder depends only on the data folder, so --install and --quit agree on where
    // "emulator.pid" lives.
    return xdg_data_home + "/zarvo-test-emulator";
}

void InstallHandler(const std::string& program, const std::string& xdg_data_home)
{
    // Both paths are checked because both end up unquoted in the Exec line.
    RefuseUnquotablePath(program);
    RefuseUnquotablePath(xdg_data_home);

    const std::string applications = xdg_data_home + "/applications";
    const std::string packages = xdg_data_home + "/mime/packages";
    // Folders that already exist are no error; a failure throws std::filesystem::filesystem_error,
    // which is a std::runtime_error.
    std::filesystem::create_directories(applications);
    std::filesystem::create_directories(packages);
    std::filesystem::create_directories(StateFolder(xdg_data_home));

    WriteTextAtomically(applications + "/" + DESKTOP_ENTRY_NAME,
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Version=1.0\n"
        "Name=Zarvo test emulator\n"
        "Comment=Stands in for the emulator: records the configuration it opens\n"
        "Exec="
            + program + " --state " + StateFolder(xdg_data_home)
            + " %f\n"
              "MimeType="
            + UAE_MIME_TYPE
            + ";\n"
              "NoDisplay=true\n"
              "Terminal=false\n");
    WriteTextAtomically(packages + "/zarvo-test-emulator.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\""
            + std::string(UAE_MIME_TYPE)
            + "\">\n"
              "    <comment>Emulator configuration</comment>\n"
              "    <sub-class-of type=\"text/plain\"/>\n"
              "    <glob pattern=\"*.uae\" weight=\"80\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");

    RunTool({ "update-mime-database", xdg_data_home + "/mime" }, xdg_data_home);
    // update-desktop-database is optional and is skipped when it is not on PATH; the other two
    // tools must exist, or RunTool throws.
    if (OnPath("update-desktop-database"))
        RunTool({ "update-desktop-database", applications }, xdg_data_home);
    RunTool({ "xdg-mime", "default", DESKTOP_ENTRY_NAME, UAE_MIME_TYPE }, xdg_data_home);
}

} // namespace tools

/*
 * Registers and removes a ".uae" file handler under a given XDG data folder by writing a desktop
 * entry and a MIME package, then running the freedesktop tools with XDG_DATA_HOME set to that
 * folder. Registration checks every path before it writes anything, refreshes the databases and
 * only then sets the default. Unregistration deletes the same two files, refreshes the databases
 * and removes the matching default line from mimeapps.list.
 */
#include "platform/linux/DesktopHandler.h"

#include "platform/linux/PosixFileSystem.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace platform::linux_desktop {

namespace {

// Characters that a desktop entry's Exec key would need to quote; the generic
// xdg-open splits Exec at blanks and ignores quotes, so such paths cannot work.
void RefuseUnquotablePath(const std::string& path)
{
    if (path.find_first_of(" \t\n\r\"'\\><~|&;$*?#()`%") != std::string::npos)
        throw std::runtime_error(
            "Cannot register " + path + " as a file handler: the path holds a blank or a character that needs quoting");
}

/// Runs a tool with XDG_DATA_HOME set to `xdg_data_home`; throws when it fails.
void RunTool(const std::vector<std::string>& arguments, const std::string& xdg_data_home)
{
    // argv points into the strings of `arguments`, which must outlive execvp; execvp takes
    // non-const char pointers, hence the const_cast.
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("Cannot start " + arguments[0] + ": " + std::strerror(errno));
    // The child only sets the variable and execs; when exec fails, _exit(127) ends it without
    // running the parent's exit handlers.
    if (child == 0) {
        setenv("XDG_DATA_HOME", xdg_data_home.c_str(), 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    // A death by signal or a nonzero exit, including 127 from a failed exec, throws.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed for " + xdg_data_home);
}

} // namespace

bool IsOnPath(const std::string& tool)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t begin = 0;
    // Looping while begin <= size gives a trailing ':' a last empty entry, the current folder:
    // "/bin:" checks "/bin/tool" and then "./tool".
    while (begin <= folders.size()) {
        std::size_t end = folders.find(':', begin);
        if (end == std::string::npos)
            end = folders.size();
        // An empty folder is the current one, as for the shell and execvp().
        const std::string folder = end == begin ? std::string(".") : folders.substr(begin, end - begin);
        const std::string candidate = folder + "/" + tool;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        begin = end + 1;
    }
    return false;
}

namespace {

// The package takes the entry's stem: "foo.desktop" gives "<data>/mime/packages/foo.xml".
std::string MimePackage(const std::string& desktop_entry, const std::string& xdg_data_home)
{
    return xdg_data_home + "/mime/packages/" + std::filesystem::path(desktop_entry).stem().string() + ".xml";
}

// update-mime-database must succeed; update-desktop-database runs only when it is on PATH and the
// applications folder exists.
void UpdateDatabases(const std::string& xdg_data_home)
{
    RunTool({ "update-mime-database", xdg_data_home + "/mime" }, xdg_data_home);
    if (IsOnPath("update-desktop-database") && std::filesystem::is_directory(xdg_data_home + "/applications"))
        RunTool({ "update-desktop-database", xdg_data_home + "/applications" }, xdg_data_home);
}

/// `mimeapps` without the lines that make `desktop_entry` the default for ".uae" files.
std::string WithoutDefault(const std::string& mimeapps, const std::string& desktop_entry)
{
    // Only lines equal to the assignment, with or without a trailing ';', are dropped; a line that
    // lists other handlers as well stays.
    const std::string dropped = std::string(UAE_MIME_TYPE) + "=" + desktop_entry;
    std::istringstream in(mimeapps);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (line != dropped && line != dropped + ";")
            kept += line + "\n";
    return kept;
}

} // namespace

void RegisterUaeHandler(const UaeHandler& handler, const std::string& xdg_data_home)
{
    // Every command word and the data folder are checked before any folder or file is made, so a
    // refused path leaves the desktop unchanged.
    for (const std::string& word : handler.command)
        RefuseUnquotablePath(word);
    RefuseUnquotablePath(xdg_data_home);

    const std::string applications = xdg_data_home + "/applications";
    std::filesystem::create_directories(applications);
    std::filesystem::create_directories(xdg_data_home + "/mime/packages");

    // Exec joins the words with blanks and ends with %f, the placeholder for the opened file:
    // {"/usr/bin/x", "-f"} gives "Exec=/usr/bin/x -f %f".
    std::string exec;
    for (const std::string& word : handler.command)
        exec += word + " ";
    PosixFileSystem files;
    files.ReplaceFile(applications + "/" + handler.desktop_entry,
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Version=1.0\n"
        "Name="
            + handler.name + "\nComment=" + handler.comment + "\nExec=" + exec + "%f\nMimeType=" + UAE_MIME_TYPE
            + ";\n"
              "NoDisplay=true\n"
              "Terminal=false\n");
    files.ReplaceFile(MimePackage(handler.desktop_entry, xdg_data_home),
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

    UpdateDatabases(xdg_data_home);
    // The default is set last, once the databases know the type and the entry.
    RunTool({ "xdg-mime", "default", handler.desktop_entry, UAE_MIME_TYPE }, xdg_data_home);
}

void UnregisterUaeHandler(
    const std::string& desktop_entry, const std::string& xdg_data_home, const std::string& xdg_config_home)
{
    // std::filesystem::remove returns false for a missing file instead of throwing.
    std::filesystem::remove(xdg_data_home + "/applications/" + desktop_entry);
    std::filesystem::remove(MimePackage(desktop_entry, xdg_data_home));
    if (std::filesystem::is_directory(xdg_data_home + "/mime"))
        UpdateDatabases(xdg_data_home);

    const std::string mimeapps = xdg_config_home + "/mimeapps.list";
    PosixFileSystem files;
    const auto text = files.ReadWholeFile(mimeapps);
    // When ReadWholeFile gives nothing, there is no default to drop.
    if (!text)
        return;
    const std::string kept = WithoutDefault(*text, desktop_entry);
    if (kept != *text)
        files.ReplaceFile(mimeapps, kept);
}

} // namespace platform::linux_desktop

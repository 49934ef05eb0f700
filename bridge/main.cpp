// The bridge between the launcher and FS-UAE, Debian's Amiga emulator:
//
//   zarvo-uae-bridge <file.uae>   what the desktop runs to open a configuration:
//                                 translates it and starts fs-uae, without waiting
//   zarvo-uae-bridge --install    makes the bridge the desktop's handler of ".uae"
//                                 files and records the launcher's release in the
//                                 Wine registry file
//   zarvo-uae-bridge --uninstall  undoes --install
//
// Failures of an opened file show a message box, since the user started a game and
// must see why nothing happens; they also go to the log and end with exit code 1.

#include "bridge/BridgeLog.h"
#include "bridge/BridgePaths.h"
#include "bridge/CommandLine.h"
#include "bridge/FsUaeArguments.h"
#include "bridge/KickstartImage.h"
#include "bridge/ShortLinks.h"
#include "bridge/SpawnDetached.h"
#include "bridge/UaeConfig.h"
#include "data/EmulatorContract.h"
#include "platform/IoError.h"
#include "platform/linux/DesktopHandler.h"
#include "platform/linux/PosixFileSystem.h"
#include "platform/linux/WineRegistryVersionSource.h"
#include "platform/linux/WineRegistryWriter.h"
#include "platform/qt/QtDialogs.h"
#include "text/ControlBytes.h"

#include <QApplication>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* FS_UAE = "fs-uae";
constexpr const char* DESKTOP_ENTRY = "zarvo-uae-bridge.desktop";
/// The launcher's configuration has about 2 KB; anything far larger is another kind of file.
constexpr std::size_t MAX_CONFIG_SIZE = 1024 * 1024;
/// Set to 1 by the end-to-end tests only: the emulator runs as fast as it can.
constexpr const char* TEST_WARP_VARIABLE = "ZARVO_BRIDGE_TEST_WARP";

std::optional<std::string> GetEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

/// The file's first `limit` bytes, or all of a shorter one. Throws IoError.
std::string ReadAtMost(platform::FileSystem& files, const std::string& path, std::size_t limit)
{
    const auto file = files.OpenRead(path);
    std::string content;
    unsigned char buffer[65536];
    while (content.size() < limit) {
        const std::size_t got = file->Read(buffer, sizeof buffer);
        if (got == 0)
            break;
        content.append(reinterpret_cast<const char*>(buffer), got);
    }
    return content;
}

bridge::KickstartCheck ProbeKickstart(const std::string& path)
{
    platform::linux_desktop::PosixFileSystem files;
    if (!files.IsFile(path))
        return { false, "not found" };
    try {
        // One byte past the largest image tells a longer file from a 512 KiB one.
        const std::string content = ReadAtMost(files, path, 512 * 1024 + 1);
        if (bridge::IsKickstartImage(content.size(), content))
            return { true, "" };
        return { false, "not a Kickstart ROM image (" + std::to_string(content.size()) + " bytes)" };
    } catch (const platform::IoError& error) {
        return { false, error.what() };
    }
}

bridge::DiskCheck ProbeDisk(const std::string& path)
{
    using Kind = bridge::DiskCheck::Kind;
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return { Kind::Missing, "" };
        return { Kind::Other, std::string("cannot be reached: ") + std::strerror(errno) };
    }
    if (S_ISREG(info.st_mode))
        return { Kind::Regular, "" };
    const char* kind = S_ISFIFO(info.st_mode) ? "a FIFO"
        : S_ISDIR(info.st_mode)               ? "a folder"
        : S_ISSOCK(info.st_mode)              ? "a socket"
                                              : "a device";
    return { Kind::Other, std::string("is ") + kind + ", not a disk image file" };
}

void ShowErrorBox(int argc, char** argv, const std::string& text)
{
    std::fprintf(stderr, "zarvo-uae-bridge: %s\n", text.c_str());
    if (!GetEnvironment("DISPLAY") && !GetEnvironment("WAYLAND_DISPLAY"))
        return; // no desktop to show a box on: standard error is all there is
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("ZarVO"));
    platform::qt::QtDialogs(nullptr).ShowError(text);
}

int Open(int argc, char** argv, const std::string& config_path)
{
    std::optional<bridge::BridgeLog> log;
    try {
        const bridge::BridgePaths paths = bridge::FindBridgePaths(GetEnvironment);
        log.emplace(paths.log_file);
        log->Write("Opening " + config_path);

        // Read at once: the launcher deletes the file a few seconds after the start.
        platform::linux_desktop::PosixFileSystem files;
        const std::string text = ReadAtMost(files, config_path, MAX_CONFIG_SIZE + 1);
        if (text.size() > MAX_CONFIG_SIZE)
            throw bridge::BadConfig(config_path + " is larger than an emulator configuration can be.");
        const bridge::UaeConfig config = bridge::UaeConfig::Parse(text);
        bridge::ShortLinks links(GetEnvironment("XDG_RUNTIME_DIR").value_or(""));
        const bridge::HostFiles host { ProbeKickstart, ProbeDisk,
            [&](const std::string& path, const std::string& name) { return links.Link(path, name); } };
        const bridge::Translation translation = bridge::TranslateConfig(config, host);
        for (const std::string& note : translation.notes)
            log->Write(note);

        std::vector<std::string> arguments { "--base_dir=" + paths.fs_uae_base_dir };
        arguments.insert(arguments.end(), translation.arguments.begin(), translation.arguments.end());
        if (GetEnvironment(TEST_WARP_VARIABLE) == "1")
            arguments.push_back("--warp_mode=1");
        std::filesystem::create_directories(paths.fs_uae_base_dir);

        std::vector<std::string> command { FS_UAE };
        command.insert(command.end(), arguments.begin(), arguments.end());
        // The window class by which the launcher tells that the emulator runs.
        const std::string window_class = std::string("SDL_VIDEO_X11_WMCLASS=") + data::EMULATOR_WINDOW_CLASS;
        log->Write("Command: " + window_class + " " + bridge::CommandLineForLog(command));
        const pid_t pid = bridge::SpawnDetached(FS_UAE, arguments, { window_class });
        links.Keep();
        log->Write("Started fs-uae, process id " + std::to_string(pid));
        return 0;
    } catch (const bridge::SpawnError& error) {
        const std::string text = error.error == ENOENT
            ? "The game cannot be started: FS-UAE is not installed (no program fs-uae was found).\n\n"
              "Install the Debian package fs-uae, for instance with: sudo apt-get install fs-uae"
            : "The game cannot be started: " + text::EscapeControlBytes(error.what());
        if (log)
            log->Write("Error: " + std::string(error.what()));
        ShowErrorBox(argc, argv, text);
    } catch (const std::exception& error) {
        if (log)
            log->Write("Error: " + std::string(error.what()));
        ShowErrorBox(argc, argv,
            "The game of " + text::EscapeControlBytes(config_path) + " cannot be started.\n\n"
                + text::EscapeControlBytes(error.what()));
    }
    return 1;
}

std::string RegistryFile()
{
    const std::string path = platform::linux_desktop::WineUserRegistryFile();
    if (path.empty())
        throw std::runtime_error("Neither WINEPREFIX nor HOME names the Wine registry folder");
    return path;
}

int Install()
{
    if (!platform::linux_desktop::IsOnPath(FS_UAE)) {
        std::fprintf(stderr,
            "zarvo-uae-bridge: FS-UAE is not installed (no program fs-uae was found on PATH); nothing was "
            "registered.\nInstall the Debian package fs-uae first, for instance with: sudo apt-get install fs-uae\n");
        return 1;
    }
    const bridge::BridgePaths paths = bridge::FindBridgePaths(GetEnvironment);
    const std::string program = std::filesystem::canonical("/proc/self/exe").string();
    platform::linux_desktop::RegisterUaeHandler(
        { DESKTOP_ENTRY, "ZarVO FS-UAE bridge", "Runs the launcher's emulator configuration in FS-UAE", { program } },
        paths.xdg_data_home);
    const std::string registry = RegistryFile();
    platform::linux_desktop::WriteWineRegistryVersion(registry, data::ACCEPTED_EMULATOR_RELEASE);
    std::printf("Registered %s as the handler of .uae files in %s\nRecorded \"%s\" in %s\n", program.c_str(),
        paths.xdg_data_home.c_str(), data::ACCEPTED_EMULATOR_RELEASE, registry.c_str());
    return 0;
}

int Uninstall()
{
    const bridge::BridgePaths paths = bridge::FindBridgePaths(GetEnvironment);
    platform::linux_desktop::UnregisterUaeHandler(DESKTOP_ENTRY, paths.xdg_data_home, paths.xdg_config_home);
    const std::string registry = RegistryFile();
    platform::linux_desktop::RemoveWineRegistryVersion(registry, data::ACCEPTED_EMULATOR_RELEASE);
    std::printf("Removed the .uae handler from %s and \"%s\" from %s\n", paths.xdg_data_home.c_str(),
        data::ACCEPTED_EMULATOR_RELEASE, registry.c_str());
    return 0;
}

int Usage(const char* program)
{
    std::fprintf(stderr,
        "usage: %s <file.uae>     start the configuration in fs-uae\n"
        "       %s --install      register as the desktop's handler of .uae files\n"
        "       %s --uninstall    remove that registration\n",
        program, program, program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 1)
        return Usage(argv[0]);
    if (args[0].rfind("--", 0) != 0)
        return Open(argc, argv, args[0]);
    try {
        if (args[0] == "--install")
            return Install();
        if (args[0] == "--uninstall")
            return Uninstall();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zarvo-uae-bridge: %s\n", error.what());
        return 1;
    }
    return Usage(argv[0]);
}

// A stand-in for the emulator that honours its four contacts with the launcher:
//
//   zarvo_test_emulator --install <xdg_data_home> <wine_registry_file> [version]
//       registers itself as the desktop's handler of ".uae" files in <xdg_data_home>
//       (mimeapps.list goes to $XDG_CONFIG_HOME) and writes `version` (by default the
//       release the launcher expects) as the emulator's "Version" into the Wine
//       registry file;
//   zarvo_test_emulator --state <state folder> <file>
//       what the desktop runs to open <file>: records the configuration in the
//       state folder and shows a window of class "PCsuxRox" until told to quit;
//   zarvo_test_emulator --quit <xdg_data_home>
//       tells the running emulator of that installation to quit (SIGTERM).

#include "data/EmulatorContract.h"
#include "platform/linux/DesktopHandler.h"
#include "platform/linux/WineRegistryWriter.h"
#include "tools/test_emulator/EmulatorWindow.h"
#include "tools/test_emulator/FileText.h"
#include "tools/test_emulator/Record.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string ProgramPath()
{
    return std::filesystem::canonical("/proc/self/exe").string();
}

std::string AbsolutePath(const std::string& path)
{
    return std::filesystem::absolute(path).lexically_normal().string();
}

// The lines the window shows: which file it opened and the settings that tell
// which game it would run.
std::vector<std::string> WindowLines(const std::string& config_path, const std::string& config)
{
    std::vector<std::string> lines = { "Zarvo test emulator", "opened " + config_path };
    std::istringstream in(config);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const bool drive = line.size() > 7 && line.rfind("floppy", 0) == 0 && line[7] == '=';
        if (drive || line.rfind("kickstart_rom_file=", 0) == 0 || line.rfind("nr_floppies=", 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

int Open(const std::string& state_folder, const std::string& config_path)
{
    const std::string config = tools::RecordReceivedConfig(state_folder, config_path);
    const std::string pid_file = state_folder + "/emulator.pid";
    tools::WriteTextAtomically(pid_file, std::to_string(getpid()) + "\n");
    try {
        tools::RunEmulatorWindow(WindowLines(config_path, config));
    } catch (...) {
        std::filesystem::remove(pid_file);
        throw;
    }
    std::filesystem::remove(pid_file);
    return 0;
}

int Quit(const std::string& xdg_data_home)
{
    const auto pid_text = tools::ReadText(tools::StateFolder(AbsolutePath(xdg_data_home)) + "/emulator.pid");
    if (!pid_text)
        return 0; // no emulator window is open
    const pid_t pid = std::stoi(*pid_text);
    if (pid > 0)
        kill(pid, SIGTERM);
    return 0;
}

int Usage(const char* program)
{
    std::fprintf(stderr,
        "usage: %s --install <xdg_data_home> <wine_registry_file> [version]\n"
        "       %s --state <state folder> <file>\n"
        "       %s --quit <xdg_data_home>\n",
        program, program, program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 3 && args.size() <= 4 && args[0] == "--install") {
            const std::string xdg_data_home = AbsolutePath(args[1]);
            platform::linux_desktop::RegisterUaeHandler(
                { "zarvo-test-emulator.desktop", "Zarvo test emulator",
                    "Stands in for the emulator: records the configuration it opens",
                    { ProgramPath(), "--state", tools::StateFolder(xdg_data_home) } },
                xdg_data_home);
            platform::linux_desktop::WriteWineRegistryVersion(
                AbsolutePath(args[2]), args.size() == 4 ? args[3] : data::ACCEPTED_EMULATOR_RELEASE);
            return 0;
        }
        if (args.size() == 3 && args[0] == "--state")
            return Open(args[1], args[2]);
        if (args.size() == 2 && args[0] == "--quit")
            return Quit(args[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return Usage(argv[0]);
}

/*
 * Keeps, in the state folder, a copy of the configuration the emulator was opened with and an
 * append-only log of the opened paths.
 */
#include "tools/test_emulator/Record.h"

#include "tools/test_emulator/FileText.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tools {

std::string StateFolder(const std::string& xdg_data_home)
{
    return xdg_data_home + "/zarvo-test-emulator";
}

std::string RecordReceivedConfig(const std::string& state_folder, const std::string& config_path)
{
    // The configuration is read before anything is written, so an unreadable file leaves both
    // records untouched.
    const auto config = ReadText(config_path);
    if (!config)
        throw std::runtime_error("Cannot read the configuration " + config_path + ": " + std::strerror(errno));
    std::filesystem::create_directories(state_folder);
    // "received.uae" is replaced whole on every open, while "received.log" below only grows, by
    // one line per open.
    WriteTextAtomically(state_folder + "/received.uae", *config);

    std::ofstream log(state_folder + "/received.log", std::ios::binary | std::ios::app);
    log << config_path << "\n";
    log.close();
    if (!log)
        throw std::runtime_error("Cannot write " + state_folder + "/received.log");
    return *config;
}

} // namespace tools

#pragma once

#include <string>

namespace tools {

/// The folder in which an emulator installed into `xdg_data_home` keeps its records:
/// "received.uae" (the last configuration it was opened with), "received.log" (one
/// line per opened file: its path) and "emulator.pid" (while its window is open).
std::string StateFolder(const std::string& xdg_data_home);

/// Keeps what the emulator was opened with in `state_folder`: the bytes of
/// `config_path` as "received.uae" and one line with `config_path` appended to
/// "received.log". Returns the bytes. Throws std::runtime_error naming the file
/// when the configuration cannot be read or the record cannot be written.
std::string RecordReceivedConfig(const std::string& state_folder, const std::string& config_path);

} // namespace tools

#pragma once

#include <string>

namespace tools {

/// Keeps what the emulator was opened with in `state_folder`: the bytes of
/// `config_path` as "received.uae" and one line with `config_path` appended to
/// "received.log". Returns the bytes. Throws std::runtime_error naming the file
/// when the configuration cannot be read or the record cannot be written.
std::string RecordReceivedConfig(const std::string& state_folder, const std::string& config_path);

} // namespace tools

#pragma once

#include <string>

namespace tools {

/// The emulator's registry key and the release the launcher expects.
inline constexpr const char* EMULATOR_KEY = "Software\\CodePoet Computing\\WinUAE";
inline constexpr const char* EXPECTED_VERSION = "WinUAE 0.8.17, Release 3";

/// Sets the string value "Version" of the emulator's key in the Wine registry file
/// `path` (the user's "user.reg"), as Wine writes it: a new file gets the
/// "WINE REGISTRY Version 2" header; in an existing file every other key and value
/// stays, and the key and value names are found without case. The file is replaced
/// atomically. Throws std::runtime_error naming the file and the reason.
void WriteWineRegistryVersion(const std::string& path, const std::string& version);

/// `text` escaped as Wine writes names and strings in its registry files.
std::string WineRegistryEscape(const std::string& text);

} // namespace tools

#pragma once

#include <string>

namespace platform::linux_desktop {

/// Sets the string value "Version" of the emulator's key in the Wine registry file
/// `path` (the user's "user.reg"), as Wine writes it: a new file gets the
/// "WINE REGISTRY Version 2" header; in an existing file every other key and value
/// stays, and the key and value names are found without case. The file is replaced
/// atomically. Throws std::runtime_error naming the file and the reason.
void WriteWineRegistryVersion(const std::string& path, const std::string& version);

/// Deletes the emulator key's value "Version" from the Wine registry file `path`
/// when it holds exactly `version`; every other key and value stays. A missing file,
/// key or value, or another version, leaves the file untouched. Throws
/// std::runtime_error naming the file and the reason.
void RemoveWineRegistryVersion(const std::string& path, const std::string& version);

/// `text` escaped as Wine writes names and strings in its registry files.
std::string WineRegistryEscape(const std::string& text);

} // namespace platform::linux_desktop

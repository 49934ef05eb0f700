#pragma once

#include "platform/VersionSource.h"

#include <string>

namespace platform::linux_desktop {

/// The emulator's registry key, relative to HKEY_CURRENT_USER.
inline constexpr const char* EMULATOR_KEY = "Software\\CodePoet Computing\\WinUAE";

/// The emulator's "Version" value under "Software\CodePoet Computing\WinUAE" in
/// the current user's Wine registry file, which is where an emulator run under
/// Wine keeps its per-user registry. Key and value names are compared without
/// case. A plain or expandable string value is text; any other type (dword, binary,
/// multi-string) exists but is not text.
class WineRegistryVersionSource : public VersionSource {
public:
    /// Reads the file that WineUserRegistryFile() names at each read.
    WineRegistryVersionSource() = default;
    /// Reads the registry file at `registry_file`.
    explicit WineRegistryVersionSource(std::string registry_file);

    /// A missing or unreadable file, key or value: exists=false. Never throws.
    InstalledVersion ReadVersion() override;

private:
    std::string m_registry_file;
};

/// "$WINEPREFIX/user.reg" when WINEPREFIX is set and not empty, else
/// "$HOME/.wine/user.reg"; empty when neither is set.
std::string WineUserRegistryFile();

/// The value `value_name` of `key` in the text of a Wine registry file (key with
/// single "\" separators, relative to the file's root).
InstalledVersion FindRegistryValue(
    const std::string& registry_text, const std::string& key, const std::string& value_name);

} // namespace platform::linux_desktop

#pragma once

#include <string>
#include <vector>

namespace platform::linux_desktop {

/// The MIME type under which the desktop opens ".uae" files with the registered handler.
inline constexpr const char* UAE_MIME_TYPE = "application/x-zarvo-uae";

/// A program that the desktop should run to open ".uae" files.
struct UaeHandler {
    std::string desktop_entry; ///< file name of its desktop entry, "<name>.desktop"
    std::string name; ///< the entry's Name=
    std::string comment; ///< the entry's Comment=
    std::vector<std::string> command; ///< program path and arguments; the file's path follows them
};

/// Whether an executable file named `tool` lies in a folder of $PATH (an empty
/// entry being the current folder).
bool IsOnPath(const std::string& tool);

/// Makes `handler` the desktop's handler of ".uae" files for `xdg_data_home`: a
/// desktop entry in its "applications" folder and a MIME glob in "mime/packages"
/// (named after the entry), registered with update-mime-database,
/// update-desktop-database (when present) and `xdg-mime default` (which writes the
/// mimeapps.list of $XDG_CONFIG_HOME). Throws std::runtime_error naming the file
/// or the tool that failed; refuses command words and folders with blanks or
/// quoting characters, which the generic xdg-open cannot pass on.
void RegisterUaeHandler(const UaeHandler& handler, const std::string& xdg_data_home);

/// Undoes RegisterUaeHandler for the entry `desktop_entry`: deletes its desktop
/// entry and MIME glob, updates both databases, and drops the ".uae" default
/// naming the entry from `xdg_config_home`'s mimeapps.list (other lines stay).
/// Missing files are fine. Throws std::runtime_error naming what failed.
void UnregisterUaeHandler(
    const std::string& desktop_entry, const std::string& xdg_data_home, const std::string& xdg_config_home);

} // namespace platform::linux_desktop

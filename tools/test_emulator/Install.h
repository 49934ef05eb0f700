#pragma once

#include <string>

namespace tools {

/// The MIME type and desktop entry under which the test emulator opens ".uae" files.
inline constexpr const char* UAE_MIME_TYPE = "application/x-zarvo-uae";
inline constexpr const char* DESKTOP_ENTRY_NAME = "zarvo-test-emulator.desktop";

/// The folder in which an emulator installed into `xdg_data_home` keeps its records:
/// "received.uae" (the last configuration it was opened with), "received.log" (one
/// line per opened file: its path) and "emulator.pid" (while its window is open).
std::string StateFolder(const std::string& xdg_data_home);

/// Makes `program` (this test emulator) the desktop's handler of ".uae" files for
/// `xdg_data_home`: a desktop entry in its "applications" folder and a MIME glob in
/// "mime/packages", registered with update-mime-database, update-desktop-database
/// (when present) and `xdg-mime default` (which writes the mimeapps.list of
/// $XDG_CONFIG_HOME). Throws std::runtime_error naming the file or the tool that
/// failed; refuses paths with blanks or quoting characters, which the generic
/// xdg-open cannot pass on.
void InstallHandler(const std::string& program, const std::string& xdg_data_home);

} // namespace tools

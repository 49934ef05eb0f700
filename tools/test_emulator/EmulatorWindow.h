#pragma once

#include <string>
#include <vector>

namespace tools {

/// Shows a top-level X11 window whose WM_CLASS instance and class are
/// data::EMULATOR_WINDOW_CLASS, drawing `lines`, until the process gets SIGTERM, SIGINT
/// or SIGHUP or the window is closed. Throws std::runtime_error when no X display
/// can be opened.
void RunEmulatorWindow(const std::vector<std::string>& lines);

} // namespace tools

#pragma once

#include <string>

namespace tools {

/// Width and height of a letter page's picture area, the size of the demo screenshots.
inline constexpr int SCREENSHOT_WIDTH = 224;
inline constexpr int SCREENSHOT_HEIGHT = 179;

/// Writes a demo screenshot as a baseline JPEG at `path`: stripes in a colour of its
/// own for `number`, a frame, and `number` in big digits across the middle.
/// Throws std::runtime_error naming the file and the system's or libjpeg's reason.
void WriteDemoScreenshot(const std::string& path, int number);

} // namespace tools

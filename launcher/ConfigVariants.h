#pragma once

#include <span>
#include <string>

namespace launcher {

/// One template line replaced whole: its index and its new text.
struct LineChange {
    int index;
    const char* line;
};

/// What one configuration number selects.
struct ConfigVariant {
    const char* number; ///< "01" .. "52", compared as text
    const char* kickstart; ///< file name in the program folder
    const char* port0; ///< value of joyport0=
    const char* port1; ///< value of joyport1=
    std::span<const LineChange> changes; ///< applied in this order
    bool always_windowed; ///< undoes the fullscreen option after the changes
};

/// The row of `number` (exact text, with case); nullptr for any number outside the
/// table, "00" and the empty number included.
const ConfigVariant* FindConfigVariant(const std::string& number);

} // namespace launcher

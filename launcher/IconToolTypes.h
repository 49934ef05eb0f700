#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

/// What an Amiga icon (".info" file, a DiskObject) says about starting its program.
struct IconInfo {
    std::string default_tool; ///< the program a project icon starts with; empty when none
    std::vector<std::string> tool_types; ///< in stored order, each without its closing NUL
};

/// Reads the DiskObject layout: the 78-byte header (magic 0xE310), the drawer
/// data and the one or two images it announces, then the default tool and the
/// tool types, each string a big-endian length (NUL included) and its bytes.
/// Nothing when `bytes` is no icon or ends before the tool types; never throws.
std::optional<IconInfo> ParseIcon(std::string_view bytes);

} // namespace launcher

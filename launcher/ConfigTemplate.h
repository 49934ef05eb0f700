#pragma once

#include <string>
#include <vector>

namespace launcher {

/// Number of lines of the emulator configuration template.
inline constexpr int CONFIG_LINE_COUNT = 91;

/// Fills the working copy `memo1` with the 91 template lines (appending to it) and
/// sets the pristine copy `memo2` to the same lines.
void BuildConfigTemplate(std::vector<std::string>& memo1, std::vector<std::string>& memo2);

}  // namespace launcher

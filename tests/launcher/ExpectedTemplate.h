#pragma once

#include "tests/support/TempFolder.h"

#include <sstream>
#include <string>
#include <vector>

namespace launcher_test {

/// The lines of a file whose lines end in CR LF.
inline std::vector<std::string> LinesOf(const std::string& content)
{
    std::vector<std::string> lines;
    std::istringstream in(content);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.size() - (!line.empty() && line.back() == '\r' ? 1 : 0)));
    return lines;
}

/// The 91 lines of the emulator configuration template, as the emulator's format
/// for this release fixes them: "expected-template.uae" beside this file.
inline const std::vector<std::string> EXPECTED_TEMPLATE
    = LinesOf(testing_support::ReadFile(ZARVO_LAUNCHER_TESTS_DIR "/expected-template.uae"));

} // namespace launcher_test

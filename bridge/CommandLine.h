#pragma once

#include <string>
#include <vector>

namespace bridge {

/// `arguments` as one line for the log, in the words a POSIX shell reads back as
/// exactly `arguments`: a word of letters, digits and "-_=./,:+@%" as it is, any
/// other word in single quotes, and a word holding a control byte as $'...' with
/// that byte as \xHH, so that the line holds no control byte. Only for reading:
/// the bridge never runs a command line.
std::string CommandLineForLog(const std::vector<std::string>& arguments);

} // namespace bridge

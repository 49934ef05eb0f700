#pragma once

#include <string>
#include <vector>

namespace bridge {

/// `arguments` as one line for the log, each word that holds anything but letters,
/// digits and "-_=./,:+@%" put in single quotes the way a POSIX shell reads them, so
/// that a reader can tell where each word begins and ends. Only for reading: the
/// bridge never runs a command line.
std::string CommandLineForLog(const std::vector<std::string>& arguments);

} // namespace bridge

#pragma once

#include "platform/FileSystem.h"

#include <string>
#include <vector>

namespace launcher {

/// Writes `lines` to `path` through `files`, each followed by CR LF, as bytes and nothing else. An
/// existing file is replaced whole, never left half written. Throws
/// platform::IoError naming the file and the system's reason.
void WriteConfigFile(platform::FileSystem& files, const std::string& path, const std::vector<std::string>& lines);

} // namespace launcher

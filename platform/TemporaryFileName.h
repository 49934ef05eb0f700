#pragma once

#include <string>

namespace platform {

/// The name of the temporary file that FileSystem::ReplaceFile writes for `path`,
/// as a mkstemp() template: "." + the file's name + ".tmp-XXXXXX" in the file's own
/// folder, hidden and recognisable as the replace's own.
std::string TemporaryFileTemplate(const std::string& path);

/// The mask (as MatchesMask takes it) that every temporary file of the file named
/// `file_name` matches. One is left behind only when the process dies between
/// creating and renaming it.
std::string TemporaryFileMask(const std::string& file_name);

} // namespace platform

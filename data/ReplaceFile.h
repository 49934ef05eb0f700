#pragma once

#include <string>

namespace data {

/// Replaces the file at `path` by `content` atomically: writes a temporary file in
/// the same folder and renames it over the old one, so that a crash or a full disk
/// never leaves a truncated file, and a link named like the file is replaced rather
/// than written through. A replaced file keeps its permission bits. Throws
/// platform::IoError naming `path` and the reason; the old file is then unchanged.
void ReplaceFile(const std::string& path, const std::string& content);

/// The mask (as platform::MatchesMask takes it) of the temporary files that
/// ReplaceFile makes for the file named `file_name`: "." + `file_name` + ".tmp-" and
/// six characters, hidden and in the file's own folder. One is left behind only when
/// the process dies between creating and renaming it.
std::string TemporaryFileMask(const std::string& file_name);

} // namespace data

#pragma once

#include <string>

namespace data {

/// Replaces the file at `path` by `content` atomically: writes a temporary file in
/// the same folder and renames it over the old one, so that a crash or a full disk
/// never leaves a truncated file, and a link named like the file is replaced rather
/// than written through. A replaced file keeps its permission bits. Throws
/// platform::IoError naming `path` and the reason; the old file is then unchanged.
void ReplaceFile(const std::string& path, const std::string& content);

} // namespace data

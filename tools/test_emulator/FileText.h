#pragma once

#include <optional>
#include <string>

namespace tools {

/// The whole content of `path`; nothing when it cannot be opened.
std::optional<std::string> ReadText(const std::string& path);

/// Replaces `path` with `text` through a temporary file in the same folder.
/// Throws std::runtime_error naming the file and the system's reason.
void WriteTextAtomically(const std::string& path, const std::string& text);

} // namespace tools

#pragma once

#include <string>

namespace platform {

/// Whether a file name matches a mask of "*" (any run of characters) and "?" (one
/// character), letters compared without case, as on the file system the masks
/// come from; there a mask ending in ".*" also takes a name without a dot, so
/// "*.*" takes every name.
bool MatchesMask(const std::string& name, const std::string& mask);

} // namespace platform

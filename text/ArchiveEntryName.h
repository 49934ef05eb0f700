#pragma once

#include <string>

namespace text {

/// An archive entry's file name without its folders: everything up to and
/// including the last "/", "\" or ":" removed. The scan records this name and the
/// extraction looks for it again, so both take it from here.
std::string BareEntryName(const std::string& stored_name);

} // namespace text

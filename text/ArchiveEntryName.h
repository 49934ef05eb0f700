#pragma once

#include <string>

namespace scanner {

/// An archive entry's file name without its folders: everything up to and
/// including the last "/", "\" or ":" removed.
std::string BareEntryName(const std::string& stored_name);

} // namespace scanner

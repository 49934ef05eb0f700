#pragma once

#include "dat/SkipReason.h"

#include <optional>
#include <string>
#include <string_view>

namespace dat {

/// Writes the name `head` followed by `tail` at `name` as the database writes it,
/// and at `folded` the same text with ASCII capitals made small (text::LowerAscii),
/// each in head.size() + tail.size() bytes. Returns why that name cannot stand in
/// the game database so that the launcher finds it again; nothing when it can.
///
/// A first letter a .. z becomes A .. Z, the rest stays as the DAT spells it: the
/// launcher files a game under the section of its first character unchanged, and a
/// lower-case section is never read back, so the letter must be a capital.
std::optional<SkipReason> WriteDatabaseName(std::string_view head, std::string_view tail, char* name, char* folded);

} // namespace dat

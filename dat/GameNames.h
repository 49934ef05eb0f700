#pragma once

#include "dat/SkipReason.h"

#include <optional>
#include <string>
#include <string_view>

namespace dat {

/// Writes `head` followed by `tail` at `out` as the database writes the name: a
/// first letter a .. z becomes A .. Z, the rest stays as the DAT spells it. The
/// launcher files a game under the section of its first character unchanged, and a
/// lower-case section is never read back, so the letter must be a capital.
void WriteDatabaseName(std::string_view head, std::string_view tail, char* out);

/// Why `name` cannot stand in the game database so that the launcher finds it
/// again; nothing when it can. Checks a name as WriteDatabaseName() leaves it.
std::optional<SkipReason> NameProblem(std::string_view name);

} // namespace dat

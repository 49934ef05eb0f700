#pragma once

#include "dat/SkipReason.h"

#include <optional>
#include <string>

namespace dat {

/// The name as the database writes it: a first letter a .. z becomes A .. Z, the
/// rest stays as the DAT spells it. The launcher files a game under the section of
/// its first character unchanged, and a lower-case section is never read back, so
/// the letter must be a capital.
std::string DatabaseName(std::string name);

/// Why `name` cannot stand in the game database so that the launcher finds it
/// again; nothing when it can. Checks a name as DatabaseName() leaves it.
std::optional<SkipReason> NameProblem(const std::string& name);

} // namespace dat

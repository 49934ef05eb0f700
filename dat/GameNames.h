#pragma once

#include "dat/SkipReason.h"

#include <optional>
#include <string>
#include <string_view>

namespace dat {

/// The name `dat_name` as the database writes it: a first letter a .. z becomes
/// A .. Z, the rest stays as the DAT spells it. The launcher files a game under the
/// section of its first character unchanged, and a lower-case section is never
/// read back, so the letter must be a capital.
std::string DatabaseName(std::string_view dat_name);

/// Why `name`, as DatabaseName() writes it, cannot stand in the game database so
/// that the launcher finds it again; nothing when it can.
std::optional<SkipReason> NameProblem(std::string_view name);

} // namespace dat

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

/// Why the name that WriteDatabaseName() writes from `head` and `tail` cannot
/// stand in the game database so that the launcher finds it again; nothing when it
/// can. Reads `head` and `tail`, not the name just written: loading words that
/// were stored a moment ago byte by byte stalls the processor.
std::optional<SkipReason> NameProblem(std::string_view head, std::string_view tail = {});

} // namespace dat

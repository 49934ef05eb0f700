#pragma once

#include <string_view>

namespace dat {

/// Whether a DAT's file `name` is an archive that holds a whole installed game, as
/// WHDLoad's packs ship them: it ends in ".lha" or ".lzx", in any case. A game
/// entry of one such file is one game of one "disk", the archive, whatever its name
/// says.
bool IsGameArchiveName(std::string_view name);

} // namespace dat

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dat {

/// Why an import into the game database text `database` would lose a line, as
/// "line N: ..." naming the first such line; nothing when every line is kept.
///
/// The import rewrites the file from the lines the launcher reads (IniStore), adding
/// games and writing the count in [ROMS] anew; empty lines and line ends are no
/// content. Lost would be what the launcher never reads: a line before the first
/// section, a section that repeats an earlier one without regard to case (as
/// `cat a.dat b.dat` makes), anything after a line that begins with the
/// end-of-file byte 0x1A; and a line of [ROMS] other than its count.
std::optional<std::string> LineNotKept(std::string_view database);

} // namespace dat

#pragma once

#include "dat/Game.h"
#include "dat/ImportDats.h"

#include <vector>

namespace dat {

/// Leaves out the DAT games that cannot be written as new games: one that the file
/// or an earlier DAT already holds with the same name and disks (counted as already
/// in the file when the file holds it), and one that meets another game in a name or
/// disk key. A game "X" of two disks takes the keys "X1" and "X2"; keys are
/// compared as the launcher's lookups compare them, without regard to case. A key
/// the file holds stays its game's; two new games with one key cannot be told
/// apart, so both go. The existing games come first in `games`.
void DropRepeatsAndCollisions(std::vector<Game>& games, ImportReport& report);

} // namespace dat

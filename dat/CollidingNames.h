#pragma once

#include "dat/Game.h"

#include <string>
#include <vector>

namespace dat {

/// Names apart the new games whose names collide with another game's only
/// because the title comes as sets of different disk counts ("Thrilled (1995)"
/// of 2 and of 3 disks): a new game that shares its name, without regard to
/// case, with a game of another disk count gets its count appended ("Thrilled
/// (1995) (2 disks)", "… (1 disk)"), so that each set keeps a game. A new game
/// that the file already holds under its own name and disks keeps that name, and
/// so does every game whose name meets no other disk count. The existing games
/// come first in `games`; they are never renamed.
void NameApartByDiskCount(std::vector<Game>& games);

/// Names apart the new games of one archive each (Game::archive_name) whose names
/// collide, without regard to case, with another new archive game's whose archive
/// has another name, as WHDLoad's packs hold two installs of one game ("Oh No! More
/// Lemmings (Europe)" as MoreLemmings_v1.0.lha and OhNoMoreLemmings_v1.2_0697.lha):
/// each gets its archive's name without folder and extension appended ("Oh No!
/// More Lemmings (Europe) (MoreLemmings_v1.0)"), unless the longer name could not
/// stand in the database. Which games are renamed depends on the DATs alone, so
/// that an import of the same DATs again changes nothing. Other games are never
/// renamed; the existing games come first in `games`.
void NameApartByArchive(std::vector<Game>& games);

/// What a name takes to be told apart by its disk count: " (1 disk)", " (2 disks)", ….
std::string DiskCountSuffix(std::size_t disks);

} // namespace dat

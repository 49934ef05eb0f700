#pragma once

#include <string>
#include <vector>

namespace bench {

/// The TOSEC DAT in the shared data folder.
inline constexpr const char* TOSEC_DAT_FILE = "Commodore Amiga - Games - Public Domain - [ADF] (TOSEC-v2025-01-28).dat";

/// One game for a game database file: its name and the CRC texts of its 1 to 4 disks.
struct DatabaseGame {
    std::string name;
    std::vector<std::string> crcs;
};

/// The games of a TOSEC DAT file (XML, one rom per game): a set of 2 to 4 disks
/// named "(Disk k of n)" and complete becomes one game under the name without
/// that part; every other rom is a single-disk game. CRC texts are upper-case.
/// Throws std::runtime_error when the file cannot be read.
std::vector<DatabaseGame> ReadTosecGames(const std::string& dat_path);

/// The game entry of `game`: per disk its CRC, a configuration number and, for
/// several disks, the disk count; then a picture id. `serial` varies the
/// configuration number and picture id.
std::string GameEntryText(const DatabaseGame& game, int serial);

/// A whole game database file (CR LF lines): the sections "#" and "A" .. "Z" in
/// that order, each game in the section of its first character, then "ROMS".
std::string GameDatabaseText(const std::vector<DatabaseGame>& games);

} // namespace bench

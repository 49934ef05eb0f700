#pragma once

#include "data/IniStore.h"

namespace data {

/// The most the launcher reads of a game database. An import of the DAT files of a
/// whole collection writes some 20,000 lines in about 3 MB; 64 MiB and 500,000
/// lines leave room for twenty times that. A larger file is no database any import
/// wrote, and reading it whole held the window for seconds on end: a million
/// one-line sections took 640 MB and over 6 s of processor time.
inline constexpr IniLimits GAME_DATABASE_LIMITS { 64 * 1024 * 1024, 500000 };

} // namespace data

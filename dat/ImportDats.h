#pragma once

#include "dat/ConfigNumbers.h"
#include "dat/SkipReason.h"
#include "data/GameEntry.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace dat {

/// One DAT file: its name for messages and its bytes, which the caller keeps for
/// the length of the import.
struct DatInput {
    std::string file_name;
    std::string_view bytes;
};

struct ImportOptions {
    std::string config = DEFAULT_CONFIG; ///< for games whose names flag no machine
};

/// What an import read, wrote and left out.
struct ImportReport {
    int dats_read = 0;
    int disks_read = 0;
    /// index 0: games of 1 disk .. index MAX_DISKS - 1: of data::MAX_DISKS
    std::array<int, data::MAX_DISKS> games_written {};
    int already_in_file = 0; ///< same name and disks as a game the file holds
    std::vector<Skipped> skipped_disks;
    std::vector<Skipped> skipped_games;
};

struct ImportResult {
    std::string database; ///< the whole new game database file
    ImportReport report;
};

/// Imports the games of `dats` into the game database whose store lines (as
/// IniStore::ListAllLines gives them; empty for a new file) are `existing_lines`.
/// Existing lines stay as they are; a game is added unless its name is unusable,
/// collides without regard to case with a name or disk key of another game, or is
/// already in the file. Throws DatError for a DAT that is malformed (DatFile), and
/// std::invalid_argument when `options` name no configuration number (IsConfigNumber).
ImportResult ImportDats(
    const std::vector<DatInput>& dats, const std::vector<std::string>& existing_lines, const ImportOptions& options);

} // namespace dat

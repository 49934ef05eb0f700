#pragma once

#include "data/GameEntry.h"
#include "data/IniStore.h"
#include "launcher/WriteEmulatorConfig.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Label.h"
#include "platform/ZipReader.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace launcher {

/// The selected game's configuration number is not a decimal number, met when one
/// of its disks is to be extracted; the attempt ends there.
class ConfigNumberError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// The disks, drive count and configuration number of one launch attempt.
struct GameDisks {
    std::string entry; ///< the game's entry in the database
    DiskPaths disks;
    /// The archive of each disk that lies zipped, for the disks the game uses.
    std::array<std::optional<data::ArchiveReference>, 4> archives;
    int drive_count = 0; ///< 0 when no game was selected
    std::string config_number;
};

/// Reads the entry of `game_name` in `section_letter` from the game database and
/// the location of each of its disks from the collection. Disk 1 is the game
/// name's value, or disk key 1's when that names no file; disks 2 to 4 are read
/// while each names a file (a zipped disk by its archive). Never throws.
GameDisks ResolveGameDisks(const data::IniStore& game_db, const data::IniStore& collection, platform::FileSystem& files,
    const std::string& section_letter, const std::string& game_name);

/// Extracts each zipped disk of `game` into the scratch folder of `app_dir` and
/// points its path there. A game without a configuration (number below 1) gets
/// "Status: no config availible !" in `status` and nothing extracted; an
/// extraction problem is shown through `dialogs` and the launch goes on. Throws
/// ConfigNumberError when a zipped disk meets a configuration number that is not
/// a number.
void ExtractZippedDisks(platform::ZipReader& zip, platform::Dialogs& dialogs, const std::string& app_dir,
    const std::string& game_name, GameDisks& game, platform::Label& status);

} // namespace launcher

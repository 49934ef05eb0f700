#pragma once

#include "data/GameEntry.h"
#include "data/IniStore.h"
#include "launcher/WriteEmulatorConfig.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Label.h"
#include "platform/ZipReader.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace launcher {

/// The selected game's configuration number is not a decimal number, met when one
/// of its disks is to be extracted; the attempt ends there.
class ConfigNumberError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// The disks of one launch attempt, as the collection gives them and, once
/// extracted, as the emulator gets them.
struct GameDisks {
    std::string entry; ///< the game's entry in the database; "0" when it has none
    /// Disk values 1, 2, ...: those resolved, and the one read for the first disk
    /// that was not (for disk 1, the value of disk key 1).
    std::vector<std::string> values;
    /// The archive of each resolved disk that lies zipped, parallel to `values`.
    std::vector<std::optional<data::ArchiveReference>> archives;
    /// Disk 1 and the disks 2, 3, ... resolved after it without a gap; 0 when no
    /// game was selected.
    int resolved = 0;
    std::string config_number;
};

/// Reads the disks of `game_name` in `section_letter` from the collection: disk 1
/// under the game's name or, when that names no existing file (itself or, for an
/// archive reference, its archive), under disk key 1, taken as it is; then disks
/// 2 up to the game's disk count (at least 4 for any entry but a single disk's),
/// each counted while it names an existing file, up to the first that does not.
GameDisks ResolveGameDisks(const data::IniStore& game_db, const data::IniStore& collection, platform::FileSystem& files,
    const std::string& section_letter, const std::string& game_name);

/// Extracts every zipped disk of `game` into the scratch folder of `app_dir`
/// (through `zip`, the entry picked by the disk's CRC-32 in the entry) and points
/// its value there. For a game without configuration ("00") nothing is extracted
/// and `status` says so; the zip reader's problems go to `dialogs` and the launch
/// goes on. Throws ConfigNumberError when a disk is zipped and the configuration
/// number is no decimal number.
void ExtractZippedDisks(platform::ZipReader& zip, platform::Dialogs& dialogs, const std::string& app_dir,
    const std::string& game_name, GameDisks& game, platform::Label& status);

/// The values that go into the four drives: disks 1 to 4, each possibly empty.
DiskPaths DrivePaths(const GameDisks& game);

/// The drive count: the resolved disks, at most data::DRIVE_COUNT; empty when no
/// game was selected.
std::string DriveCount(const GameDisks& game);

/// The emulator's swap list: for a game of more than data::DRIVE_COUNT disks its
/// resolved disks in order, so that the player reaches every one of them from
/// the emulator's menu; empty for any other game, whose disks all fit the drives.
std::vector<std::string> SwapList(const GameDisks& game);

} // namespace launcher

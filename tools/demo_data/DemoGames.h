#pragma once

#include <string>
#include <vector>

namespace tools {

/// How the demo collection holds a game's disks.
enum class Packing {
    Loose, ///< every disk a loose .adf file
    ArchivePerDisk, ///< every disk alone in its own .zip
    OneArchive, ///< all disks in one .zip, inside a folder named after the game
    FirstDiskArchived, ///< disk 1 in a .zip, the other disks loose
};

/// One game of the demo database.
struct DemoGame {
    std::string name;
    std::string config; ///< configuration number, two digits
    int disks = 1; ///< 1 to 20
    Packing packing = Packing::Loose;
    bool owned = true; ///< its disks are made and recorded in the demo collection
    bool screenshot = true; ///< a demo screenshot is drawn for it
};

/// The demo games in section order ("#", then A to Z), then those added later; a
/// game's picture id is its position in this list, counted from 1, as five digits.
const std::vector<DemoGame>& DemoGames();

/// The picture id of the game at `index` (0-based) of DemoGames(): "00001", ...
std::string DemoPictureId(std::size_t index);

} // namespace tools

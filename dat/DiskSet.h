#pragma once

#include "data/GameEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dat {

/// The most disks a game entry holds (data::MAX_DISKS).
inline constexpr int MAX_DISKS = data::MAX_DISKS;

/// One game made of a DAT's disks, under the name the DAT's texts give it.
struct DiskSet {
    std::string name;
    std::vector<std::uint32_t> crcs; ///< in disk order
    bool aga = false; ///< whether the name flags an AGA machine (FlagsAga)
    /// For a title's preferred set (GroupTitles), named by the title alone: the title
    /// followed by the flags that all its disks share, the name it takes when
    /// another game of the DAT has the title's name. Empty for every other set.
    std::string flagged_name;
    bool archive = false; ///< one archive of a whole installed game (DatGame::archive)
    std::string archive_name {}; ///< for an archive: the DAT's name of its file
};

} // namespace dat

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dat {

/// A game of the existing file or of a DAT, as the import weighs it.
struct Game {
    std::string name; ///< as the database writes it
    std::string formed_name; ///< for a DAT game: `name` before the import named it apart (CollidingNames)
    std::string folded; ///< the name with ASCII capitals made small (text::LowerAsciiText)
    std::vector<std::uint32_t> crcs; ///< one per disk, 0 where an existing line's CRC is unknown
    std::string config; ///< the configuration number of a DAT game
    std::string archive_name; ///< for a DAT game of one archive: the DAT's name of its file
    bool crcs_known = true; ///< false for an existing line whose CRC fields are not upper-case hex
    bool existing = false;
    bool dropped = false;

    /// Whether both games are the same disks under the same name, as the file writes them.
    bool SameAs(const Game& other) const
    {
        return name == other.name && crcs_known && other.crcs_known && crcs == other.crcs;
    }
};

} // namespace dat

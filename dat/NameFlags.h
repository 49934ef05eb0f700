#pragma once

#include <optional>
#include <string_view>

namespace dat {

/// The "(Disk N of M)" part of a game name.
struct DiskPart {
    std::size_t start = 0; ///< where "(" stands
    std::size_t end = 0; ///< one past ")"
    int disk = 0;
    int disks = 0;
};

/// What the parenthesised flags of a game name say.
struct NameFlags {
    std::optional<DiskPart> disk_part; ///< the first "(Disk N of M)" with N and M decimal numbers
    bool aga = false; ///< whether the name flags an AGA machine (FlagsAga)
};

/// Reads the flags of `name`.
NameFlags ReadNameFlags(std::string_view name);

} // namespace dat

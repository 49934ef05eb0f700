#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dat {

/// The most disks a game entry holds, one per drive.
inline constexpr int MAX_DISKS = 4;

/// One game made of a DAT's disks, under the name the DAT's texts give it.
struct DiskSet {
    std::string name;
    std::vector<std::uint32_t> crcs; ///< in disk order
    bool aga = false; ///< whether the name flags an AGA machine (FlagsAga)
};

} // namespace dat

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dat {

/// The most disks a game entry holds.
inline constexpr int MAX_DISKS = 4;

/// The CRC-32s of a game's disks, in disk order.
struct DiskCrcs {
    std::array<std::uint32_t, MAX_DISKS> values {};
    int count = 0;

    /// Adds the next disk; a game of MAX_DISKS disks takes no more.
    void Add(std::uint32_t crc)
    {
        if (count < MAX_DISKS)
            values[static_cast<std::size_t>(count++)] = crc;
    }

    /// Whether two disks have the same CRC, so that a scan can only ever find the first.
    bool HoldsOneTwice() const;

    bool operator==(const DiskCrcs&) const = default;
};

} // namespace dat

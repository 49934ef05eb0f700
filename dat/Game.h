#pragma once

#include "dat/DiskCrcs.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace dat {

/// A game of the existing file or of a DAT, as the import weighs it. Its texts lie
/// in the existing lines or in the import's own store. Kept small: the import goes
/// through all games several times.
struct Game {
    Game(std::string_view name, std::string_view folded)
        : name_text(name.data())
        , folded_text(folded.data())
        , size(static_cast<std::uint32_t>(name.size()))
    {
    }

    /// The name as the database writes it.
    std::string_view Name() const { return { name_text, size }; }
    /// The name with ASCII capitals made small (text::LowerAscii).
    std::string_view Folded() const { return { folded_text, size }; }

    /// Whether both games are the same disks under the same name, as the file writes them.
    bool SameAs(const Game& other) const
    {
        return Name() == other.Name() && crcs_known && other.crcs_known && crcs == other.crcs;
    }

    const char* name_text;
    const char* folded_text;
    std::uint32_t size;
    DiskCrcs crcs; ///< `count` is the number of disks, even when the values are unknown
    std::array<char, 2> config {}; ///< the configuration number of a DAT game
    bool crcs_known = true; ///< false for an existing line whose CRC fields are not upper-case hex
    bool existing = false;
    bool dropped = false;
};

} // namespace dat

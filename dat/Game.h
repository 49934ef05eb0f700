#pragma once

#include "dat/DiskCrcs.h"

#include <string_view>

namespace dat {

/// A game of the existing file or of a DAT, as the import weighs it. Its texts are
/// views into the existing lines, the DAT's document or the import's own store.
struct Game {
    std::string_view name; ///< as the database writes it
    std::string_view folded; ///< `name` with ASCII capitals made small (text::LowerAscii)
    DiskCrcs crcs; ///< `count` is the number of disks, even when the values are unknown
    bool crcs_known = true; ///< false for an existing line whose CRC fields are not upper-case hex
    std::string_view config; ///< the configuration number of a DAT game
    bool existing = false;
    bool dropped = false;

    /// Whether both games are the same disks under the same name, as the file writes them.
    bool SameAs(const Game& other) const
    {
        return name == other.name && crcs_known && other.crcs_known && crcs == other.crcs;
    }
};

} // namespace dat

#pragma once

#include "dat/DiskCrcs.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace dat {

inline constexpr std::size_t PICTURE_ID_LENGTH = 5;

/// The picture ids of one game database: those its lines hold and those given to
/// new games. A new id is a capital letter and four digits or capitals, drawn from
/// the CRC fields alone, so that the same disks get the same id at every import.
/// Ids that begin with a letter never name the numbered screenshots of a shipped
/// database, so a game shows the default picture until the user adds "pic/<id>.jpg".
class PictureIds {
public:
    using Id = std::array<char, PICTURE_ID_LENGTH>;

    /// Makes room for `count` ids in all, so that taking them moves nothing.
    void Reserve(std::size_t count);

    /// Marks `id` as taken. A text not of the form this class gives can never meet
    /// a new id, so it needs no room.
    void Take(std::string_view id);

    /// The id for a new game of the disks `crcs`, taken at once: the one its CRCs
    /// draw, or when that is taken, the next free one.
    Id Give(const DiskCrcs& crcs) { return Give(Draw(crcs)); }

    /// What the disks `crcs` draw, fixed by their CRCs alone. Drawing for many games
    /// in a loop of its own, then giving, lets the processor draw for several games
    /// at once instead of waiting for each id.
    static std::uint32_t Draw(const DiskCrcs& crcs);

    /// The id `drawn` names (Draw()), or when that is taken, the next free one; taken at once.
    Id Give(std::uint32_t drawn);

private:
    /// Whether `value` was free; takes it.
    bool Insert(std::uint32_t value);
    void Grow();

    std::vector<std::uint32_t> slots_; ///< value + 1 in open addressing; 0 is free
    std::size_t size_ = 0;
};

} // namespace dat

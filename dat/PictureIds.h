#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
    /// Marks `id` as taken. A text not of the form this class gives can never meet
    /// a new id, so it is not kept.
    void Take(std::string_view id);

    /// The id for a new game of the disks `crcs`, taken at once: the one its CRCs
    /// draw, or when that is taken, the next free one.
    std::string Give(const std::vector<std::uint32_t>& crcs);

private:
    /// The first free value from `value` on, wrapping around after the last.
    std::uint32_t FreeFrom(std::uint32_t value);
    void Mark(std::uint32_t value);

    /// For each taken value, a value further on (wrapping around) such that every
    /// value from the taken one up to it is taken too. Following these links, and
    /// shortening them on the way, finds the next free value in few steps even when
    /// thousands of games draw the same id.
    std::unordered_map<std::uint32_t, std::uint32_t> look_on_;
};

} // namespace dat

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace data {

/// The sections of games in the game database and the collection, in file order,
/// one character each: "#" for the names that begin with a decimal digit, then
/// "A" .. "Z". The letter pages of the window follow the same order.
inline constexpr std::string_view GAME_SECTIONS = "#ABCDEFGHIJKLMNOPQRSTUVWXYZ";

/// The section a game is recorded under: "#" when the name begins with a decimal
/// digit, otherwise its first character unchanged; empty for an empty name.
std::string SectionLetter(std::string_view game_name);

/// The place of `section` in GAME_SECTIONS (0 for "#", 1 .. 26 for "A" .. "Z");
/// std::string_view::npos for any other text, a lower-case letter included.
constexpr std::size_t SectionIndex(std::string_view section)
{
    return section.size() == 1 ? GAME_SECTIONS.find(section[0]) : std::string_view::npos;
}

/// The place in GAME_SECTIONS of the section the import files a new game under:
/// 0 for a name that begins with a decimal digit, 1 .. 26 for one that begins with
/// "A" .. "Z"; std::string_view::npos for any other name, one beginning with "#"
/// included.
std::size_t GameSectionIndex(std::string_view game_name);

} // namespace data

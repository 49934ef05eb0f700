#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dat {

/// A section of a game database as the INI store holds it; its texts view the
/// store's lines.
struct DatabaseSection {
    std::string_view name;
    std::vector<std::string_view> lines;
};

/// The sections of a store listed by IniStore::ListAllLines: "[name]", its lines,
/// an empty line.
std::vector<DatabaseSection> SectionsOf(const std::vector<std::string>& all_lines);

/// A game to add: its name and game entry.
struct NewGame {
    std::string_view name;
    std::string_view entry;
};

/// The whole game database file (CR LF lines): the sections "#", "A" .. "Z", any
/// other section of `existing` in its order, then "ROMS" holding the count of game
/// lines in "#" .. "Z". Lines of `existing` stay as they are and in their order;
/// `games`, sorted without regard to case (text::LessIgnoreCase), go to the section
/// of their first character, each before the first line whose name sorts after it
/// without regard to case, so a sorted section stays sorted.
std::string DatabaseText(const std::vector<DatabaseSection>& existing, const std::vector<NewGame>& games);

} // namespace dat

#include "dat/DatabaseText.h"

#include "data/GameEntry.h"
#include "text/AsciiText.h"

#include <algorithm>

namespace dat {
namespace {

constexpr std::string_view COUNT_SECTION = "ROMS";
constexpr std::string_view GAME_SECTIONS = "#ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string_view NamePart(std::string_view line)
{
    return line.substr(0, line.find('='));
}

void AppendLine(std::string& text, std::string_view line)
{
    text += line;
    text += "\r\n";
}

void AppendHeader(std::string& text, std::string_view name)
{
    text += '[';
    text += name;
    text += "]\r\n";
}

void AppendSection(std::string& text, std::string_view name, const std::vector<std::string_view>& lines)
{
    if (lines.empty())
        return;
    AppendHeader(text, name);
    for (const std::string_view line : lines)
        AppendLine(text, line);
    text += "\r\n";
}

bool IsGameSection(std::string_view name)
{
    return name.size() == 1 && GAME_SECTIONS.find(name[0]) != std::string_view::npos;
}

/// The game section a name is filed under (data::SectionLetter); npos when that
/// is no section of games.
std::size_t SectionIndex(std::string_view name)
{
    const std::string letter = data::SectionLetter(std::string(name));
    return letter.empty() ? std::string_view::npos : GAME_SECTIONS.find(letter);
}

} // namespace

std::vector<DatabaseSection> SectionsOf(const std::vector<std::string>& all_lines)
{
    // Every section the store lists begins with its header, and its lines are never
    // empty, so a header line can only stand after an empty line or first.
    std::vector<DatabaseSection> sections;
    bool header_next = true;
    for (const std::string& line : all_lines) {
        if (line.empty()) {
            header_next = true;
        } else if (header_next) {
            sections.push_back({ std::string_view(line).substr(1, line.size() - 2), {} });
            header_next = false;
        } else if (!sections.empty()) {
            sections.back().lines.push_back(line);
        }
    }
    return sections;
}

std::string DatabaseText(const std::vector<DatabaseSection>& existing, const std::vector<NewGame>& games)
{
    std::vector<std::vector<const NewGame*>> new_by_section(GAME_SECTIONS.size());
    for (const NewGame& game : games) {
        const std::size_t at = SectionIndex(game.name);
        if (at != std::string_view::npos)
            new_by_section[at].push_back(&game);
    }

    std::string text;
    std::size_t text_size = 1024;
    for (const NewGame& game : games)
        text_size += game.name.size() + game.entry.size() + 3;
    for (const DatabaseSection& section : existing) {
        for (const std::string_view line : section.lines)
            text_size += line.size() + 2;
    }
    text.reserve(text_size);

    std::size_t game_count = 0;
    for (std::size_t s = 0; s < GAME_SECTIONS.size(); ++s) {
        const std::string_view name = GAME_SECTIONS.substr(s, 1);
        const auto found = std::find_if(
            existing.begin(), existing.end(), [&](const DatabaseSection& section) { return section.name == name; });
        const std::vector<std::string_view> none;
        const std::vector<std::string_view>& old = found != existing.end() ? found->lines : none;
        if (old.empty() && new_by_section[s].empty())
            continue;
        AppendHeader(text, name);
        const auto append_old = [&](std::string_view line) {
            AppendLine(text, line);
            game_count += line.find('=') != std::string_view::npos ? 1 : 0;
        };
        auto next = old.begin();
        for (const NewGame* game : new_by_section[s]) {
            while (next != old.end() && !text::LessIgnoreCase(game->name, NamePart(*next)))
                append_old(*next++);
            text += game->name;
            text += '=';
            AppendLine(text, game->entry);
            ++game_count;
        }
        for (; next != old.end(); ++next)
            append_old(*next);
        text += "\r\n";
    }
    for (const DatabaseSection& section : existing) {
        if (!IsGameSection(section.name) && section.name != COUNT_SECTION)
            AppendSection(text, section.name, section.lines);
    }
    const std::string count_line = std::string(COUNT_SECTION) + "=" + std::to_string(game_count);
    AppendSection(text, COUNT_SECTION, { count_line });
    return text;
}

} // namespace dat

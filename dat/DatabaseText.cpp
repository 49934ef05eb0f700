#include "dat/DatabaseText.h"

#include "data/GameEntry.h"
#include "text/AsciiText.h"

#include <algorithm>
#include <cstdint>

namespace dat {
namespace {

constexpr const char* COUNT_SECTION = "ROMS";

std::string_view NamePart(const std::string& line)
{
    return std::string_view(line).substr(0, line.find('='));
}

void AppendSection(std::string& text, const std::string& name, const std::vector<std::string>& lines)
{
    if (lines.empty())
        return;
    text += "[" + name + "]\r\n";
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    text += "\r\n";
}

bool IsGameSection(const std::string& name)
{
    return name.size() == 1 && (name[0] == '#' || (name[0] >= 'A' && name[0] <= 'Z'));
}

} // namespace

// The first sixteen folded characters, packed into two numbers, settle most
// comparisons at once (DAT names often share their first eight).
void SortIgnoringCase(std::vector<NewGame>& games)
{
    static constexpr std::size_t PACKED = 16;
    struct Order {
        std::uint64_t head;
        std::uint64_t next;
        NewGame* game;
    };
    const auto pack = [](const std::string& name, std::size_t from) {
        std::uint64_t packed = 0;
        for (std::size_t i = from; i < from + 8; ++i)
            packed = (packed << 8) | (i < name.size() ? static_cast<unsigned char>(text::LowerAscii(name[i])) : 0u);
        return packed;
    };
    std::vector<Order> order;
    order.reserve(games.size());
    for (NewGame& game : games)
        order.push_back({ pack(game.name, 0), pack(game.name, 8), &game });
    std::sort(order.begin(), order.end(), [](const Order& a, const Order& b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.next != b.next)
            return a.next < b.next;
        // Equal packed numbers mean equal first sixteen bytes, or equal names when
        // shorter (names hold no NUL), so the comparison goes on behind them.
        const std::string_view left = a.game->name;
        const std::string_view right = b.game->name;
        return text::LessIgnoreCase(
            left.substr(std::min(PACKED, left.size())), right.substr(std::min(PACKED, right.size())));
    });
    std::vector<NewGame> sorted;
    sorted.reserve(games.size());
    for (const Order& entry : order)
        sorted.push_back(std::move(*entry.game));
    games = std::move(sorted);
}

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
            sections.push_back({ line.substr(1, line.size() - 2), {} });
            header_next = false;
        } else if (!sections.empty()) {
            sections.back().lines.push_back(line);
        }
    }
    return sections;
}

std::string DatabaseText(const std::vector<DatabaseSection>& existing, const std::vector<NewGame>& games)
{
    static const std::string SECTION_NAMES = "#ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<std::vector<const NewGame*>> new_by_section(SECTION_NAMES.size());
    for (const NewGame& game : games) {
        const std::size_t at = SECTION_NAMES.find(data::SectionLetter(game.name));
        if (at != std::string::npos)
            new_by_section[at].push_back(&game);
    }

    std::string text;
    std::size_t text_size = games.size() * 2;
    for (const NewGame& game : games)
        text_size += game.name.size() + game.entry.size() + 3;
    for (const DatabaseSection& section : existing) {
        for (const std::string& line : section.lines)
            text_size += line.size() + 2;
    }
    text.reserve(text_size + 1024);

    std::size_t game_count = 0;
    const auto append_line = [&](std::string_view line) {
        text += line;
        text += "\r\n";
        game_count += line.find('=') != std::string_view::npos ? 1 : 0;
    };
    for (std::size_t s = 0; s < SECTION_NAMES.size(); ++s) {
        const std::string name(1, SECTION_NAMES[s]);
        const auto found = std::find_if(
            existing.begin(), existing.end(), [&](const DatabaseSection& section) { return section.name == name; });
        const std::vector<std::string> none;
        const std::vector<std::string>& old = found != existing.end() ? found->lines : none;
        if (old.empty() && new_by_section[s].empty())
            continue;
        text += "[" + name + "]\r\n";
        auto next = old.begin();
        for (const NewGame* game : new_by_section[s]) {
            while (next != old.end() && !text::LessIgnoreCase(std::string_view(game->name), NamePart(*next)))
                append_line(*next++);
            text += game->name;
            text += '=';
            text += game->entry;
            text += "\r\n";
            ++game_count;
        }
        for (; next != old.end(); ++next)
            append_line(*next);
        text += "\r\n";
    }
    for (const DatabaseSection& section : existing) {
        if (!IsGameSection(section.name) && section.name != COUNT_SECTION)
            AppendSection(text, section.name, section.lines);
    }
    AppendSection(text, COUNT_SECTION, { std::string(COUNT_SECTION) + "=" + std::to_string(game_count) });
    return text;
}

} // namespace dat

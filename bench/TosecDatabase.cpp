/*
 * Turns a TOSEC DAT into the text of a game database for the benchmarks. ReadTosecGames walks the
 * XML element by element, folding each complete 2-to-4-disk set into one game while keeping the
 * DAT's order. GameDatabaseText then numbers the games from 1, renders each through GameEntryText
 * and groups the lines by SectionOf into sorted sections, ending with the ROMS count.
 */
#include "bench/TosecDatabase.h"

#include "dat/GameNames.h"
#include "data/CrcText.h"
#include "data/EmulatorContract.h"
#include "data/GameEntry.h"
#include "data/SectionLetter.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>

namespace bench {
namespace {

/// "00" and each number the launcher writes a configuration for, in turn.
std::string ConfigNumberOf(int serial)
{
    // The cycle has one step more than CONFIG_NUMBERS: each multiple of size + 1 gets
    // NO_CONFIG_NUMBER, any other serial gets CONFIG_NUMBERS[serial mod (size + 1) - 1].
    const std::size_t turn = static_cast<std::size_t>(serial) % (data::CONFIG_NUMBERS.size() + 1);
    return std::string(turn == 0 ? data::NO_CONFIG_NUMBER : data::CONFIG_NUMBERS[turn - 1]);
}

std::string AttributeOf(const std::string& element, const std::string& attribute)
{
    // The leading space keeps a longer attribute ending in the same letters from matching: "
    // filename=\"" does not contain " name=\"".
    const std::string opening = " " + attribute + "=\"";
    const std::size_t start = element.find(opening);
    // An element without the attribute gives an empty text.
    if (start == std::string::npos)
        return {};
    const std::size_t value = start + opening.size();
    return element.substr(value, element.find('"', value) - value);
}

std::string DecodeEntities(std::string text)
{
    static const std::array<std::pair<const char*, const char*>, 5> ENTITIES
        = { { { "&amp;", "&" }, { "&lt;", "<" }, { "&gt;", ">" }, { "&quot;", "\"" }, { "&apos;", "'" } } };
    for (const auto& [entity, plain] : ENTITIES) {
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::char_traits<char>::length(entity), plain);
    }
    return text;
}

/// The disk part " (Disk k of n)" of a name: where it starts, its length, k and n.
struct DiskPart {
    std::size_t start = std::string::npos;
    std::size_t length = 0;
    int disk = 0;
    int disks = 0;
};

DiskPart FindDiskPart(const std::string& name)
{
    DiskPart part;
    const std::size_t open = name.find("(Disk ");
    if (open == std::string::npos)
        return part;
    char close = '\0';
    int consumed = 0;
    // The %n adds no conversion, so a well-formed part gives exactly 3. The character after the
    // second number must be ')', which rejects "(Disk 1 of 2a)". consumed then ends just past ')'.
    if (std::sscanf(name.c_str() + open, "(Disk %d of %d%c%n", &part.disk, &part.disks, &close, &consumed) != 3
        || close != ')')
        return {};
    // The space before the part is cut with it, so no double space is left. For "Game (Disk 1 of
    // 2)", open is 5, start is 4 and length is 5 + 13 - 4 = 14, which leaves the set name "Game".
    part.start = open > 0 && name[open - 1] == ' ' ? open - 1 : open;
    part.length = open + static_cast<std::size_t>(consumed) - part.start;
    return part;
}

/// The CRC text of a DAT's crc attribute, which may be written in small letters.
std::string CrcTextOf(const std::string& attribute)
{
    const std::optional<std::uint32_t> crc = data::ParseCrcTextAnyCase(attribute);
    // A value that does not parse is kept as written.
    return crc ? data::CrcText(*crc) : attribute;
}

/// The section the import files a game under, with "#" for the names that fit no
/// letter either, so that every game of the DAT is in the benchmark's database.
std::string SectionOf(const std::string& name)
{
    const std::size_t index = data::GameSectionIndex(dat::DatabaseName(name));
    // A name that fits no section (npos) goes to the first entry of GAME_SECTIONS.
    return std::string(1, data::GAME_SECTIONS[index == std::string_view::npos ? 0 : index]);
}

} // namespace

std::vector<DatabaseGame> ReadTosecGames(const std::string& dat_path)
{
    std::ifstream in(dat_path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + dat_path);
    // The whole file is read into memory, and the loop then visits each '<'.
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    struct DiskSet {
        int disks = 0;
        std::map<int, std::string> crcs;
        std::size_t first_game = 0; ///< where the set stands among the games
    };
    std::vector<DatabaseGame> games;
    std::map<std::string, DiskSet> sets;
    std::vector<std::string> set_order;

    std::string game_name;
    for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
        const std::string element = xml.substr(at, xml.find('>', at) - at);
        // A game element only sets the name for the rom elements that follow it. Any other element
        // but rom is skipped.
        if (element.rfind("<game ", 0) == 0) {
            game_name = DecodeEntities(AttributeOf(element, "name"));
            continue;
        }
        if (element.rfind("<rom ", 0) != 0)
            continue;
        const std::string crc = CrcTextOf(AttributeOf(element, "crc"));
        const DiskPart disk = FindDiskPart(game_name);
        // Only a well-formed disk part of 2 to 4 disks joins a set. Any other rom falls through to
        // a single-disk game.
        if (disk.start != std::string::npos && disk.disks >= 2 && disk.disks <= 4) {
            const std::string set_name = game_name.substr(0, disk.start) + game_name.substr(disk.start + disk.length);
            DiskSet& set = sets[set_name];
            // The first rom of a set fixes its disk count and reserves a placeholder in games.
            // This way the set keeps the place of its first disk in the DAT's order.
            if (set.disks == 0) {
                set.disks = disk.disks;
                set.first_game = games.size();
                set_order.push_back(set_name);
                games.push_back({ set_name, {} });
            }
            // A disk whose count differs from the set's, or whose number is already taken, stands
            // as its own game under its full name.
            if (set.disks == disk.disks && set.crcs.count(disk.disk) == 0) {
                set.crcs[disk.disk] = crc;
                continue;
            }
        }
        games.push_back({ game_name, { crc } });
    }

    // A set with every disk becomes one game; the disks of an incomplete one stand alone.
    std::vector<DatabaseGame> result;
    // Maps each placeholder's index to its set, so that the pass below replaces the placeholder in
    // place and never outputs it with its empty CRC list.
    std::map<std::size_t, const DiskSet*> set_at;
    for (const std::string& name : set_order)
        set_at[sets[name].first_game] = &sets[name];
    for (std::size_t i = 0; i < games.size(); ++i) {
        const auto set = set_at.find(i);
        if (set == set_at.end()) {
            result.push_back(games[i]);
            continue;
        }
        const DiskSet& disks = *set->second;
        // The disk numbers are distinct and sorted, so a count of n with first 1 and last n means
        // exactly 1..n. For example, {1,2,3} of 3 joins, while {1,2,4} of 3 does not.
        if (static_cast<int>(disks.crcs.size()) == disks.disks && disks.crcs.begin()->first == 1
            && disks.crcs.rbegin()->first == disks.disks) {
            DatabaseGame game { games[i].name, {} };
            for (const auto& [k, crc] : disks.crcs)
                game.crcs.push_back(crc);
            result.push_back(std::move(game));
        } else {
            // The disks of an incomplete set stay in disk order, each under the set name with a
            // short disk suffix.
            for (const auto& [k, crc] : disks.crcs)
                result.push_back({ games[i].name + " (Disk " + std::to_string(k) + ")", { crc } });
        }
    }
    return result;
}

std::string GameEntryText(const DatabaseGame& game, int serial)
{
    const std::string config = ConfigNumberOf(serial);
    std::string entry;
    // The same count field follows each disk's CRC and configuration number.
    const std::string count_field = data::DiskCountField(static_cast<int>(game.crcs.size()));
    for (const std::string& crc : game.crcs)
        entry += crc + config + count_field;
    // serial % 100000 has at most five digits, so the padding length never underflows. Serial 42
    // gives "00042", and 100000 gives "00000".
    std::string picture = std::to_string(serial % 100000);
    return entry + std::string(5 - picture.size(), '0') + picture;
}

std::string GameDatabaseText(const std::vector<DatabaseGame>& games)
{
    std::map<std::string, std::string> sections;
    int serial = 0;
    // Serials start at 1 and follow the list's order, so a game's configuration number and picture
    // id depend on its position.
    for (const DatabaseGame& game : games)
        sections[SectionOf(game.name)] += game.name + "=" + GameEntryText(game, ++serial) + "\r\n";
    // "#" sorts before the capitals, so the map gives the file's section order.
    std::string text;
    // Each section ends with an empty line.
    for (const auto& [section, lines] : sections)
        text += "[" + section + "]\r\n" + lines + "\r\n";
    return text + "[ROMS]\r\nROMS=" + std::to_string(games.size()) + "\r\n";
}

} // namespace bench

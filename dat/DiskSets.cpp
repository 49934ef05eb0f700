#include "dat/DiskSets.h"

#include <algorithm>
#include <map>

namespace dat {
namespace {

constexpr int MAX_DISKS = 4;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// Reads a decimal number at `at`, moving past it; false when there is none.
bool ReadNumber(std::string_view text, std::size_t& at, int& value)
{
    const std::size_t start = at;
    value = 0;
    while (at < text.size() && IsDigit(text[at]) && at - start < 6)
        value = value * 10 + (text[at++] - '0');
    return at > start && (at == text.size() || !IsDigit(text[at]));
}

bool ReadLiteral(std::string_view text, std::size_t& at, std::string_view literal)
{
    if (text.compare(at, literal.size(), literal) != 0)
        return false;
    at += literal.size();
    return true;
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string UpperHex(std::string_view text)
{
    std::string crc(text);
    for (char& c : crc) {
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return crc;
}

/// One disk of a title: its number, the text behind the disk part and its CRC.
/// Its texts view the parsed document, so that grouping copies only the names it keeps.
struct TitleDisk {
    int disk;
    std::string_view suffix;
    std::string crc;
};

/// Whether `disks` hold each disk 1 .. count exactly once.
bool HoldsEachDiskOnce(const std::vector<const TitleDisk*>& disks, int count)
{
    if (static_cast<int>(disks.size()) != count)
        return false;
    std::vector<bool> seen(static_cast<std::size_t>(count) + 1, false);
    for (const TitleDisk* disk : disks) {
        if (seen[static_cast<std::size_t>(disk->disk)])
            return false;
        seen[static_cast<std::size_t>(disk->disk)] = true;
    }
    return true;
}

DiskSet SetOf(std::string name, std::vector<const TitleDisk*> disks)
{
    std::sort(disks.begin(), disks.end(), [](const TitleDisk* a, const TitleDisk* b) { return a->disk < b->disk; });
    DiskSet set { std::move(name), {} };
    for (const TitleDisk* disk : disks)
        set.crcs.push_back(disk->crc);
    return set;
}

void ResolveTitle(std::string_view prefix, int count, const std::vector<TitleDisk>& disks, GroupedDisks& out)
{
    if (std::any_of(disks.begin(), disks.end(), [count](const TitleDisk& d) { return d.disk < 1 || d.disk > count; })) {
        out.skipped_sets.push_back({ std::string(prefix), SkipReason::DiskNumberOutOfRange });
        return;
    }
    if (count > MAX_DISKS) {
        out.skipped_sets.push_back({ std::string(prefix), SkipReason::MoreThanFourDisks });
        return;
    }
    std::map<std::string_view, std::vector<const TitleDisk*>> by_suffix;
    for (const TitleDisk& disk : disks)
        by_suffix[disk.suffix].push_back(&disk);
    std::vector<const TitleDisk*> left_over;
    bool prefix_taken = false;
    for (auto& [suffix, group] : by_suffix) {
        if (HoldsEachDiskOnce(group, count)) {
            prefix_taken = prefix_taken || suffix.empty();
            out.sets.push_back(SetOf(std::string(prefix).append(suffix), std::move(group)));
        } else {
            left_over.insert(left_over.end(), group.begin(), group.end());
        }
    }
    if (left_over.empty())
        return;
    // The left-over disks would take the name of the title alone; when a set whose
    // disks all carry no further flags has it already, they are other versions.
    if (!prefix_taken && HoldsEachDiskOnce(left_over, count)) {
        out.sets.push_back(SetOf(std::string(prefix), std::move(left_over)));
        return;
    }
    std::vector<int> numbers;
    for (const TitleDisk* disk : left_over)
        numbers.push_back(disk->disk);
    std::sort(numbers.begin(), numbers.end());
    const bool repeated = prefix_taken || std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end();
    out.skipped_sets.push_back({ std::string(prefix), repeated ? SkipReason::SameDiskTwice : SkipReason::MissingDisk });
}

} // namespace

std::optional<DiskPart> FindDiskPart(std::string_view name)
{
    for (std::size_t open = name.find("(Disk "); open != std::string_view::npos; open = name.find("(Disk ", open + 1)) {
        DiskPart part { open, 0, 0, 0 };
        std::size_t at = open + 6;
        if (ReadNumber(name, at, part.disk) && ReadLiteral(name, at, " of ") && ReadNumber(name, at, part.disks)
            && ReadLiteral(name, at, ")")) {
            part.end = at;
            return part;
        }
    }
    return std::nullopt;
}

GroupedDisks GroupDiskSets(const std::vector<DatRom>& roms)
{
    GroupedDisks out;
    // By the text before the part and M; string_view orders as std::string does.
    std::map<std::pair<std::string_view, int>, std::vector<TitleDisk>> titles;
    std::vector<const DatRom*> multi_file_game;
    bool multi_file_broken = false;

    for (const DatRom& rom : roms) {
        std::optional<SkipReason> problem;
        if (!rom.has_crc)
            problem = SkipReason::NoCrc;
        else if (rom.crc.size() != 8 || !std::all_of(rom.crc.begin(), rom.crc.end(), IsHexDigit))
            problem = SkipReason::BadCrc;
        if (problem)
            out.skipped_disks.push_back({ std::string(rom.game_name), *problem });

        if (rom.roms_in_game > 1) {
            if (rom.index_in_game == 1) {
                multi_file_game.clear();
                multi_file_broken = false;
            }
            multi_file_broken = multi_file_broken || problem.has_value();
            multi_file_game.push_back(&rom);
            if (rom.index_in_game < rom.roms_in_game)
                continue;
            if (multi_file_broken)
                out.skipped_sets.push_back({ std::string(rom.game_name), SkipReason::MissingDisk });
            else if (rom.roms_in_game > MAX_DISKS)
                out.skipped_sets.push_back({ std::string(rom.game_name), SkipReason::MoreThanFourDisks });
            else {
                DiskSet set { std::string(rom.game_name), {} };
                for (const DatRom* file : multi_file_game)
                    set.crcs.push_back(UpperHex(file->crc));
                out.sets.push_back(std::move(set));
            }
            continue;
        }
        if (problem)
            continue;

        const std::optional<DiskPart> part = FindDiskPart(rom.game_name);
        if (!part) {
            out.sets.push_back({ std::string(rom.game_name), { UpperHex(rom.crc) } });
            continue;
        }
        // The blank that separates the disk part from the text before it goes with it.
        const std::size_t prefix_end
            = part->start > 0 && rom.game_name[part->start - 1] == ' ' ? part->start - 1 : part->start;
        titles[{ rom.game_name.substr(0, prefix_end), part->disks }].push_back(
            { part->disk, rom.game_name.substr(part->end), UpperHex(rom.crc) });
    }
    // A title whose disks all failed their CRC check has no entry here; its disks were counted above.
    for (const auto& [title, disks] : titles)
        ResolveTitle(title.first, title.second, disks, out);
    return out;
}

} // namespace dat

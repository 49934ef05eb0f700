#include "dat/DiskSets.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace dat {
namespace {

constexpr std::string_view DISK = "(Disk ";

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

/// One disk of a title: the text before its disk part, the disk count, the text
/// behind the part, its number and its CRC. Sorted, the disks of one title stand
/// together, grouped by the text behind and ordered by number within a group.
struct TitleDisk {
    std::string_view prefix;
    int disks;
    std::string_view suffix;
    int disk;
    std::uint32_t crc;

    bool operator<(const TitleDisk& other) const
    {
        return std::tie(prefix, disks, suffix, disk) < std::tie(other.prefix, other.disks, other.suffix, other.disk);
    }
};

using DiskRange = std::vector<TitleDisk>::const_iterator;

/// Whether the disks of [first, last), sorted by number, are disks 1 .. count once each.
bool HoldsEachDiskOnce(DiskRange first, DiskRange last, int count)
{
    if (last - first != count)
        return false;
    for (int disk = 1; first != last; ++first, ++disk) {
        if (first->disk != disk)
            return false;
    }
    return true;
}

/// Forms the sets of one title, the disks [first, last) of one prefix and count.
/// `left_over` is room for the disks that no group of one suffix completes.
void ResolveTitle(DiskRange first, DiskRange last, std::vector<const TitleDisk*>& left_over, GroupedDisks& out)
{
    const std::string_view prefix = first->prefix;
    const int count = first->disks;
    if (std::any_of(first, last, [count](const TitleDisk& d) { return d.disk < 1 || d.disk > count; })) {
        out.skipped_sets.push_back({ std::string(prefix), SkipReason::DiskNumberOutOfRange });
        return;
    }
    if (count > MAX_DISKS) {
        out.skipped_sets.push_back({ std::string(prefix), SkipReason::MoreThanFourDisks });
        return;
    }
    left_over.clear();
    bool prefix_taken = false;
    for (DiskRange group = first; group != last;) {
        const DiskRange group_end
            = std::find_if(group, last, [&](const TitleDisk& d) { return d.suffix != group->suffix; });
        if (HoldsEachDiskOnce(group, group_end, count)) {
            prefix_taken = prefix_taken || group->suffix.empty();
            DiskSet set { prefix, group->suffix, {} };
            for (DiskRange disk = group; disk != group_end; ++disk)
                set.crcs.Add(disk->crc);
            out.sets.push_back(set);
        } else {
            for (DiskRange disk = group; disk != group_end; ++disk)
                left_over.push_back(&*disk);
        }
        group = group_end;
    }
    if (left_over.empty())
        return;
    std::stable_sort(
        left_over.begin(), left_over.end(), [](const TitleDisk* a, const TitleDisk* b) { return a->disk < b->disk; });
    bool each_once = static_cast<int>(left_over.size()) == count;
    for (std::size_t i = 0; each_once && i < left_over.size(); ++i)
        each_once = left_over[i]->disk == static_cast<int>(i) + 1;
    // The left-over disks would take the name of the title alone; when a set whose
    // disks all carry no further flags has it already, they are other versions.
    if (!prefix_taken && each_once) {
        DiskSet set { prefix, {}, {} };
        for (const TitleDisk* disk : left_over)
            set.crcs.Add(disk->crc);
        out.sets.push_back(set);
        return;
    }
    const bool repeated = prefix_taken
        || std::adjacent_find(left_over.begin(), left_over.end(),
               [](const TitleDisk* a, const TitleDisk* b) { return a->disk == b->disk; })
            != left_over.end();
    out.skipped_sets.push_back({ std::string(prefix), repeated ? SkipReason::SameDiskTwice : SkipReason::MissingDisk });
}

} // namespace

std::optional<DiskPart> FindDiskPart(std::string_view name)
{
    for (std::size_t open = name.find(DISK); open != std::string_view::npos; open = name.find(DISK, open + 1)) {
        DiskPart part { open, 0, 0, 0 };
        std::size_t at = open + DISK.size();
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
    out.sets.reserve(roms.size());
    std::vector<TitleDisk> title_disks;
    DiskCrcs multi_file_game;
    bool multi_file_broken = false;

    for (const DatRom& rom : roms) {
        const bool valid = rom.crc_field == CrcField::Valid;
        if (!valid) {
            const SkipReason reason = rom.crc_field == CrcField::Missing ? SkipReason::NoCrc : SkipReason::BadCrc;
            out.skipped_disks.push_back({ std::string(rom.game_name), reason });
        }

        if (rom.roms_in_game > 1) {
            if (rom.index_in_game == 1) {
                multi_file_game = {};
                multi_file_broken = false;
            }
            multi_file_broken = multi_file_broken || !valid;
            multi_file_game.Add(rom.crc);
            if (rom.index_in_game < rom.roms_in_game)
                continue;
            if (multi_file_broken)
                out.skipped_sets.push_back({ std::string(rom.game_name), SkipReason::MissingDisk });
            else if (rom.roms_in_game > MAX_DISKS)
                out.skipped_sets.push_back({ std::string(rom.game_name), SkipReason::MoreThanFourDisks });
            else
                out.sets.push_back({ rom.game_name, {}, multi_file_game });
            continue;
        }
        if (!valid)
            continue;

        const std::optional<DiskPart> part = FindDiskPart(rom.game_name);
        if (!part) {
            DiskSet set { rom.game_name, {}, {} };
            set.crcs.Add(rom.crc);
            out.sets.push_back(set);
            continue;
        }
        // The blank that separates the disk part from the text before it goes with it.
        const std::size_t prefix_end
            = part->start > 0 && rom.game_name[part->start - 1] == ' ' ? part->start - 1 : part->start;
        title_disks.push_back(
            { rom.game_name.substr(0, prefix_end), part->disks, rom.game_name.substr(part->end), part->disk, rom.crc });
    }
    // A title whose disks all failed their CRC check has no entry here; its disks were counted above.
    std::sort(title_disks.begin(), title_disks.end());
    std::vector<const TitleDisk*> left_over;
    for (DiskRange title = title_disks.begin(); title != title_disks.end();) {
        const DiskRange title_end = std::find_if(title, title_disks.cend(),
            [&](const TitleDisk& d) { return d.prefix != title->prefix || d.disks != title->disks; });
        ResolveTitle(title, title_end, left_over, out);
        title = title_end;
    }
    return out;
}

} // namespace dat

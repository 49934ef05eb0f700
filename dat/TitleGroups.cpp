#include "dat/TitleGroups.h"

#include "dat/CollidingNames.h"
#include "dat/ConfigNumbers.h"
#include "dat/NameFlags.h"
#include "dat/VersionRank.h"
#include "text/AsciiText.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>
#include <utility>

namespace dat {
namespace {

/// A version with its disk number.
struct NumberedVersion {
    int disk;
    const DiskVersion* version;
};

/// Whether `versions`, in disk order, are disks 1 .. count once each.
bool HoldsEachDiskOnce(const std::vector<NumberedVersion>& versions, int count)
{
    if (static_cast<int>(versions.size()) != count)
        return false;
    for (int i = 0; i < count; ++i) {
        if (versions[static_cast<std::size_t>(i)].disk != i + 1)
            return false;
    }
    return true;
}

DiskSet SetOf(std::string name, const std::vector<NumberedVersion>& versions)
{
    DiskSet set { std::move(name), {}, false, {} };
    set.aga = FlagsAga(set.name);
    for (const NumberedVersion& numbered : versions)
        set.crcs.push_back(numbered.version->crc);
    return set;
}

/// The version of disk `disk` a player would pick (RankOf): flags that every
/// version of the disk carries tell none apart, so they do not count; of versions
/// of equal rank the first in the group's order.
const DiskVersion& PreferredVersion(const std::vector<DiskVersion>& versions)
{
    std::vector<std::vector<std::string>> flags;
    for (const DiskVersion& version : versions) {
        flags.push_back(BracketFlags(version.flags));
        std::sort(flags.back().begin(), flags.back().end());
    }
    std::vector<std::string> shared = flags.front();
    for (const std::vector<std::string>& other : flags) {
        std::vector<std::string> both;
        std::set_intersection(shared.begin(), shared.end(), other.begin(), other.end(), std::back_inserter(both));
        shared = std::move(both);
    }
    std::size_t best = 0;
    VersionRank best_rank;
    for (std::size_t i = 0; i < versions.size(); ++i) {
        std::vector<std::string> counted;
        std::set_difference(
            flags[i].begin(), flags[i].end(), shared.begin(), shared.end(), std::back_inserter(counted));
        const VersionRank rank = RankOf(counted);
        if (i == 0 || rank < best_rank) {
            best = i;
            best_rank = rank;
        }
    }
    return versions[best];
}

/// The parenthesised and bracketed parts of `text`, brackets included, in order.
std::vector<std::string_view> NameParts(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (std::size_t open = text.find_first_of("(["); open != std::string_view::npos;
         open = text.find_first_of("([", open + 1)) {
        const std::size_t close = text.find(text[open] == '(' ? ')' : ']', open);
        if (close == std::string_view::npos)
            break;
        parts.push_back(text.substr(open, close - open + 1));
        open = close;
    }
    return parts;
}

/// The parts behind the disk part that every one of `versions` holds, in the order
/// of the first.
std::string SharedParts(const std::vector<NumberedVersion>& versions)
{
    std::string shared;
    for (const std::string_view part : NameParts(versions.front().version->flags)) {
        const bool everywhere = std::all_of(versions.begin(), versions.end(), [&](const NumberedVersion& other) {
            const std::vector<std::string_view> parts = NameParts(other.version->flags);
            return std::find(parts.begin(), parts.end(), part) != parts.end();
        });
        if (everywhere)
            shared += part;
    }
    return shared;
}

/// Forms the games of `group`, or says why it forms none.
void FormSets(TitleGroup& group)
{
    const int count = group.disk_count;
    if (group.disks.begin()->first < 1 || group.disks.rbegin()->first > count) {
        group.skipped = SkipReason::DiskNumberOutOfRange;
        return;
    }
    if (count > MAX_DISKS) {
        group.skipped = SkipReason::TooManyDisks;
        return;
    }
    // The versions that share the text behind the disk part, each in disk order.
    std::map<std::string_view, std::vector<NumberedVersion>> by_flags;
    for (const auto& [disk, versions] : group.disks) {
        for (const DiskVersion& version : versions)
            by_flags[version.flags].push_back({ disk, &version });
    }
    bool title_taken = false;
    bool left_over = false;
    for (const auto& [flags, versions] : by_flags) {
        if (HoldsEachDiskOnce(versions, count)) {
            title_taken = title_taken || flags.empty();
            group.sets.push_back(SetOf(group.title + std::string(flags), versions));
        } else {
            left_over = true;
        }
    }
    // Versions in no set of their own flags: TOSEC often flags single disks of a set
    // differently ("[h Cracker]" on disk 1 only), or has several versions of a
    // disk. One game, named by the title, takes the version of each disk a player
    // would pick, unless a set of unflagged disks has that name already.
    if (!left_over || title_taken)
        return;
    if (static_cast<int>(group.disks.size()) != count) {
        if (group.sets.empty())
            group.skipped = SkipReason::MissingDisk;
        return;
    }
    std::vector<NumberedVersion> preferred;
    for (const auto& [disk, versions] : group.disks)
        preferred.push_back({ disk, &PreferredVersion(versions) });
    DiskSet set = SetOf(group.title, preferred);
    set.flagged_name = group.title + SharedParts(preferred);
    const bool formed_already = std::any_of(
        group.sets.begin(), group.sets.end(), [&](const DiskSet& other) { return other.crcs == set.crcs; });
    if (!formed_already)
        group.sets.push_back(std::move(set));
}

/// The names and disk counts of the DAT's games that are no title's: entries of
/// one file without a disk part, and entries of several files that form a game
/// (FormSets).
std::vector<std::pair<std::string, std::size_t>> OtherGameNames(const std::vector<DatGame>& games)
{
    std::vector<std::pair<std::string, std::size_t>> names;
    for (const DatGame& game : games) {
        const bool all_valid = std::all_of(
            game.roms.begin(), game.roms.end(), [](const DatCrc& crc) { return crc.field == CrcField::Valid; });
        if (!all_valid || game.roms.empty())
            continue;
        if (game.archive) {
            names.emplace_back(game.name, 1);
            continue;
        }
        if (game.roms.size() > 1 ? game.roms.size() <= MAX_DISKS : !ReadNameFlags(game.name).disk_part)
            names.emplace_back(game.name, game.roms.size());
    }
    return names;
}

/// Names the preferred set of each title (DiskSet::flagged_name): by the title
/// alone, unless another game of the DAT has that name, and then with the flags
/// its disks share. Flags that tell two games apart stay in the name this way. A
/// preferred set whose name is still another game's takes its disk count as well
/// ("… (2 disks)") when only games of other counts have the name, and goes when
/// one of as many disks has it, so that it costs the other game nothing; its
/// title is skipped when it had no other game.
void NamePreferredSets(
    const std::vector<std::pair<std::string, std::size_t>>& other_names, std::vector<TitleGroup>& groups)
{
    std::map<std::string, std::set<std::size_t>> others; // the folded names of every other set, with their disk counts
    std::map<std::string, int> preferred; // the folded titles of the preferred sets
    for (const auto& [name, disks] : other_names)
        others[text::LowerAsciiText(name)].insert(disks);
    for (const TitleGroup& group : groups) {
        for (const DiskSet& set : group.sets) {
            if (set.flagged_name.empty())
                others[text::LowerAsciiText(set.name)].insert(set.crcs.size());
            else
                ++preferred[text::LowerAsciiText(set.name)];
        }
    }
    for (TitleGroup& group : groups) {
        for (auto set = group.sets.begin(); set != group.sets.end();) {
            const std::string folded = text::LowerAsciiText(set->name);
            if (set->flagged_name.empty() || (others.count(folded) == 0 && preferred[folded] == 1)) {
                ++set;
                continue;
            }
            set->name = set->flagged_name;
            set->aga = FlagsAga(set->name);
            const auto named = others.find(text::LowerAsciiText(set->name));
            if (named == others.end()) {
                ++set;
                continue;
            }
            // Taken only by games of other disk counts: the count tells them apart,
            // and the other games keep their names.
            if (named->second.count(set->crcs.size()) == 0) {
                set->name += DiskCountSuffix(set->crcs.size());
                if (others.count(text::LowerAsciiText(set->name)) == 0) {
                    ++set;
                    continue;
                }
            }
            set = group.sets.erase(set);
            if (group.sets.empty())
                group.skipped = SkipReason::NameCollision;
        }
    }
}

} // namespace

std::vector<TitleGroup> GroupTitles(const std::vector<DatGame>& games)
{
    std::map<std::pair<std::string, int>, TitleGroup> titles;
    for (const DatGame& game : games) {
        if (game.roms.size() != 1 || game.roms.front().field != CrcField::Valid)
            continue;
        if (game.archive)
            continue;
        const std::optional<DiskPart> part = ReadNameFlags(game.name).disk_part;
        if (!part)
            continue;
        // The blank that separates the disk part from the text before it goes with it.
        const std::size_t title_end
            = part->start > 0 && game.name[part->start - 1] == ' ' ? part->start - 1 : part->start;
        std::string title = game.name.substr(0, title_end);
        TitleGroup& group = titles[{ title, part->disks }];
        group.title = std::move(title);
        group.disk_count = part->disks;
        group.disks[part->disk].push_back({ game.name, game.name.substr(part->end), game.roms.front().value });
    }
    std::vector<TitleGroup> groups;
    groups.reserve(titles.size());
    for (auto& [key, group] : titles) {
        for (auto& [disk, versions] : group.disks) {
            std::stable_sort(versions.begin(), versions.end(),
                [](const DiskVersion& a, const DiskVersion& b) { return a.flags < b.flags; });
        }
        FormSets(group);
        groups.push_back(std::move(group));
    }
    NamePreferredSets(OtherGameNames(games), groups);
    return groups;
}

} // namespace dat

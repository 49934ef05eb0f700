#include "dat/TitleGroups.h"

#include "dat/ConfigNumbers.h"
#include "dat/NameFlags.h"

#include <algorithm>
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
    DiskSet set { std::move(name), {}, false };
    set.aga = FlagsAga(set.name);
    for (const NumberedVersion& numbered : versions)
        set.crcs.push_back(numbered.version->crc);
    return set;
}

/// Forms the games of `group`, or says why its versions form none.
void FormSets(TitleGroup& group)
{
    const int count = group.disk_count;
    if (group.disks.begin()->first < 1 || group.disks.rbegin()->first > count) {
        group.skipped = SkipReason::DiskNumberOutOfRange;
        return;
    }
    if (count > MAX_DISKS) {
        group.skipped = SkipReason::MoreThanFourDisks;
        return;
    }
    // The versions that share the text behind the disk part, each in disk order.
    std::map<std::string_view, std::vector<NumberedVersion>> by_flags;
    for (const auto& [disk, versions] : group.disks) {
        for (const DiskVersion& version : versions)
            by_flags[version.flags].push_back({ disk, &version });
    }
    bool title_taken = false;
    std::vector<NumberedVersion> left_over;
    for (const auto& [flags, versions] : by_flags) {
        if (HoldsEachDiskOnce(versions, count)) {
            title_taken = title_taken || flags.empty();
            group.sets.push_back(SetOf(group.title + std::string(flags), versions));
        } else {
            left_over.insert(left_over.end(), versions.begin(), versions.end());
        }
    }
    if (left_over.empty())
        return;
    std::stable_sort(left_over.begin(), left_over.end(),
        [](const NumberedVersion& a, const NumberedVersion& b) { return a.disk < b.disk; });
    // The left-over versions would take the name of the title alone; when a set
    // whose disks all carry no further flags has it already, they are other versions.
    if (!title_taken && HoldsEachDiskOnce(left_over, count)) {
        group.sets.push_back(SetOf(group.title, left_over));
        return;
    }
    const bool repeated = title_taken
        || std::adjacent_find(left_over.begin(), left_over.end(),
               [](const NumberedVersion& a, const NumberedVersion& b) { return a.disk == b.disk; })
            != left_over.end();
    group.skipped = repeated ? SkipReason::SameDiskTwice : SkipReason::MissingDisk;
}

} // namespace

std::vector<TitleGroup> GroupTitles(const std::vector<DatGame>& games)
{
    std::map<std::pair<std::string, int>, TitleGroup> titles;
    for (const DatGame& game : games) {
        if (game.roms.size() != 1 || game.roms.front().field != CrcField::Valid)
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
    return groups;
}

} // namespace dat

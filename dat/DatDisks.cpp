#include "dat/DatDisks.h"

#include "dat/DiskSets.h"

#include <map>
#include <unordered_map>

namespace dat {
namespace {

/// The name under which the grouping reports a disk's set as skipped: a
/// title's text before "(Disk N of M)", or the whole name.
std::string_view SetNameOf(std::string_view name)
{
    const std::optional<DiskPart> part = ReadNameFlags(name).disk_part;
    if (!part)
        return name;
    return name.substr(0, part->start > 0 && name[part->start - 1] == ' ' ? part->start - 1 : part->start);
}

} // namespace

std::vector<KnownDisk> KnownDisksOf(const DatFile& dat)
{
    std::unordered_map<std::uint32_t, std::string> set_of_crc;
    DiskSetGrouper grouper([&](const DiskSet& set) {
        for (int disk = 0; disk < set.crcs.count; ++disk)
            set_of_crc.try_emplace(
                set.crcs.values[static_cast<std::size_t>(disk)], std::string(set.head) + std::string(set.tail));
    });
    dat.ForEachGame([&](const DatGame& game) { grouper.Add(game); });
    grouper.Finish();
    std::map<std::string, SkipReason, std::less<>> skipped;
    for (const Skipped& set : grouper.SkippedSets())
        skipped.try_emplace(set.name, set.reason);

    std::vector<KnownDisk> disks;
    dat.ForEachGame([&](const DatGame& game) {
        int number = 0;
        for (const DatCrc& crc : game.roms) {
            ++number;
            if (crc.field != CrcField::Valid)
                continue;
            KnownDisk disk { std::string(game.name), crc.value, {}, {} };
            if (game.roms.size() > 1)
                disk.name += " (file " + std::to_string(number) + " of " + std::to_string(game.roms.size()) + ")";
            if (const auto set = set_of_crc.find(crc.value); set != set_of_crc.end())
                disk.set_name = set->second;
            else if (const auto reason = skipped.find(game.roms.size() > 1 ? game.name : SetNameOf(game.name));
                     reason != skipped.end())
                disk.no_set_reason = SkipReasonText(reason->second);
            disks.push_back(std::move(disk));
        }
    });
    return disks;
}

} // namespace dat

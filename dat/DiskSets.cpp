#include "dat/DiskSets.h"

#include "dat/ConfigNumbers.h"
#include "dat/NameFlags.h"
#include "dat/TitleGroups.h"

namespace dat {
DatSets FormSets(const std::vector<DatGame>& games)
{
    DatSets result;
    for (const DatGame& game : games) {
        bool all_valid = true;
        for (const DatCrc& crc : game.roms) {
            if (crc.field != CrcField::Valid) {
                const SkipReason reason = crc.field == CrcField::Missing ? SkipReason::NoCrc : SkipReason::BadCrc;
                result.skipped_disks.push_back({ game.name, reason });
                all_valid = false;
            }
        }
        if (game.roms.size() > 1) {
            if (!all_valid) {
                result.skipped_sets.push_back({ game.name, SkipReason::MissingDisk });
            } else if (game.roms.size() > MAX_DISKS) {
                result.skipped_sets.push_back({ game.name, SkipReason::TooManyDisks });
            } else {
                DiskSet& set = result.sets.emplace_back(DiskSet { game.name, {}, FlagsAga(game.name), {} });
                for (const DatCrc& crc : game.roms)
                    set.crcs.push_back(crc.value);
            }
            continue;
        }
        if (game.roms.empty() || !all_valid)
            continue;
        // An archive is a whole game whatever its name says, "(Disk 1 of 2)" too.
        if (game.archive) {
            result.sets.push_back(
                { game.name, { game.roms.front().value }, FlagsAga(game.name), {}, true, game.roms.front().rom_name });
            continue;
        }
        const NameFlags flags = ReadNameFlags(game.name);
        if (!flags.disk_part)
            result.sets.push_back({ game.name, { game.roms.front().value }, flags.aga, {} });
    }
    for (TitleGroup& group : GroupTitles(games)) {
        for (DiskSet& set : group.sets)
            result.sets.push_back(std::move(set));
        if (group.skipped)
            result.skipped_sets.push_back({ group.title, *group.skipped });
    }
    return result;
}

} // namespace dat

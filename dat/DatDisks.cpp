#include "dat/DatDisks.h"

#include "dat/DiskSets.h"
#include "dat/GameNames.h"
#include "dat/TitleGroups.h"

#include <map>
#include <unordered_map>

namespace dat {

std::vector<KnownDisk> KnownDisksOf(const DatFile& dat)
{
    const std::vector<DatGame> games = dat.Games();
    const DatSets formed = FormSets(games);
    std::unordered_map<std::uint32_t, std::string> set_of_crc;
    for (const DiskSet& set : formed.sets) {
        for (const std::uint32_t crc : set.crcs)
            set_of_crc.try_emplace(crc, set.name);
    }
    // Why a disk went into no game: the versions of a title by the title's
    // reason, entries of several files by their own names.
    std::map<std::string, std::string> reasons;
    for (const TitleGroup& group : GroupTitles(games)) {
        for (const auto& [number, versions] : group.disks) {
            for (const DiskVersion& version : versions) {
                if (group.skipped)
                    reasons.try_emplace(version.name, SkipReasonText(*group.skipped));
                else
                    reasons.try_emplace(version.name, "the games of its title take other versions of this disk");
            }
        }
    }
    for (const Skipped& set : formed.skipped_sets)
        reasons.try_emplace(set.name, SkipReasonText(set.reason));

    std::vector<KnownDisk> disks;
    for (const DatGame& game : games) {
        for (std::size_t file = 0; file < game.roms.size(); ++file) {
            const DatCrc& crc = game.roms[file];
            if (crc.field != CrcField::Valid)
                continue;
            KnownDisk disk { game.name, crc.value, {}, {}, crc.rom_name, crc.size, crc.md5, crc.sha1 };
            if (game.roms.size() > 1)
                disk.name += " (file " + std::to_string(file + 1) + " of " + std::to_string(game.roms.size()) + ")";
            if (const auto set = set_of_crc.find(crc.value); set != set_of_crc.end())
                disk.set_name = set->second;
            else if (const auto reason = reasons.find(game.name); reason != reasons.end())
                disk.no_set_reason = reason->second;
            disks.push_back(std::move(disk));
        }
    }
    return disks;
}

void AddImportReasons(
    std::vector<KnownDisk>& known, const std::vector<DatInput>& dats, const std::vector<std::string>& database_lines)
{
    // The import itself says which games it leaves out by their names, as the
    // database would write them before it named any apart; no second copy of its
    // rules can drift from it.
    const ImportReport report = ImportDats(dats, database_lines, {}).report;
    std::unordered_map<std::string, SkipReason> skipped;
    for (const Skipped& game : report.skipped_games)
        skipped.try_emplace(game.formed_name.empty() ? game.name : game.formed_name, game.reason);
    for (KnownDisk& disk : known) {
        if (disk.set_name.empty() || !disk.no_set_reason.empty())
            continue;
        if (const auto reason = skipped.find(DatabaseName(disk.set_name)); reason != skipped.end())
            disk.no_set_reason = SkipReasonText(reason->second);
    }
}

} // namespace dat

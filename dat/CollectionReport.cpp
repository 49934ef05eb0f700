/*
 * Builds a report on a collection folder, checked against the game database lines and the disks a
 * DAT knows. It first replays the scan's matching, so the (section, key) slots it fills and the
 * disks it marks are the ones a real scan would record. It then walks the database lines and sorts
 * each game into complete or incomplete by which of its disks got a slot. Finally it groups the
 * folder's disks by CRC to list duplicates, known disks left unrecorded, and disks that are
 * neither recorded nor known.
 */
#include "dat/CollectionReport.h"

#include "data/CrcText.h"
#include "data/GameEntry.h"
#include "data/SectionLetter.h"
#include "scanner/Crc32.h"
#include "scanner/CrcIndex.h"
#include "scanner/MatchDiskCrc.h"

#include <map>
#include <unordered_map>
#include <utility>

namespace dat {
namespace {

/// Where the scan records each disk: per collection section and key, the disk
/// found last, as each record replaces the one before.
using Records = std::map<std::pair<std::string, std::string>, const FoundDisk*>;

/// The scan's own matching, so that the report and a scan of the same folder
/// agree on every game. Marks in `in_database` the disks recorded at all.
Records RecordAsTheScanDoes(
    const std::vector<std::string>& database_lines, const CollectionFolder& folder, std::vector<bool>& in_database)
{
    const scanner::CrcIndex index(database_lines);
    Records records;
    std::string disk_number;
    in_database.assign(folder.disks.size(), false);
    for (std::size_t i = 0; i < folder.disks.size(); ++i) {
        const FoundDisk& disk = folder.disks[i];
        // The third argument is ignored. A later match for the same slot overwrites the pointer,
        // which is how the disk found last wins.
        const auto record = [&](const std::string& section, const std::string& key, const std::string&) {
            records[{ section, key }] = &disk;
            in_database[i] = true;
        };
        scanner::MatchDiskCrc(index, data::CrcText(disk.crc), disk.Location(), disk_number, record);
        // A packed image is matched again by its own CRC-32 after the disk's CRC, so a match by
        // file_crc can replace one by crc.
        if (disk.file_crc)
            scanner::MatchDiskCrc(index, data::CrcText(*disk.file_crc), disk.Location(), disk_number, record);
    }
    return records;
}

std::string ReasonOutside(const KnownDisk& known)
{
    // A reason stored in the KnownDisk comes first, then a set name the database lacks, then the
    // general case.
    if (!known.no_set_reason.empty())
        return known.no_set_reason;
    if (!known.set_name.empty())
        return "its game \"" + known.set_name + "\" is not in the game database";
    return "the DAT forms no game of it";
}

} // namespace

std::size_t CollectionReport::MissingDisks() const
{
    std::size_t missing = 0;
    // Only incomplete games can lack a disk, since a complete game has every disk found.
    for (const ReportGame& game : incomplete) {
        for (const ReportDisk& disk : game.disks)
            missing += disk.found == nullptr ? 1 : 0;
    }
    return missing;
}

CollectionReport MakeCollectionReport(
    const std::vector<std::string>& database_lines, const std::vector<KnownDisk>& known, const CollectionFolder& folder)
{
    CollectionReport report;
    // This counts files, not disks: a zip holding three images adds 1 here and 3 to disks_found.
    report.files = folder.images + folder.archives;
    report.disks_found = folder.disks.size();
    report.unread = folder.unread;

    std::unordered_map<std::uint32_t, const KnownDisk*> known_by_crc;
    // try_emplace keeps the first KnownDisk of a CRC when several share it.
    for (const KnownDisk& disk : known)
        known_by_crc.try_emplace(disk.crc, &disk);
    const auto known_of = [&](std::uint32_t crc) -> const KnownDisk* {
        const auto found = known_by_crc.find(crc);
        return found == known_by_crc.end() ? nullptr : found->second;
    };
    // A packed image is known by the disk inside, or else by its own CRC-32.
    const auto known_of_disk = [&](const FoundDisk& disk) -> const KnownDisk* {
        const KnownDisk* by_disk = known_of(disk.crc);
        // An .adz whose inner disk is unknown but whose own CRC-32 is known resolves through
        // file_crc; a disk without file_crc keeps the by_disk result, even when that is null.
        return by_disk != nullptr || !disk.file_crc ? by_disk : known_of(*disk.file_crc);
    };

    std::vector<bool> in_database;
    const Records records = RecordAsTheScanDoes(database_lines, folder, in_database);
    // Names of the database's disks, for duplicates that no DAT names.
    std::unordered_map<std::uint32_t, std::string> game_disk_names;
    for (const std::string& line : database_lines) {
        const std::size_t equals = line.find('=');
        // Section headers and lines without "=" are not games; the text before the first "=" is
        // the game's name.
        if (line.empty() || line.front() == '[' || equals == std::string::npos)
            continue;
        const std::string entry = line.substr(equals + 1);
        const int count = data::DiskCount(entry);
        if (count == 0)
            continue;
        ReportGame game { line.substr(0, equals), {} };
        const std::string section = data::SectionLetter(game.name);
        bool any_found = false;
        bool all_found = true;
        for (int number = 1; number <= count; ++number) {
            const std::uint32_t crc = data::DiskCrc(entry, number).value_or(0);
            // A one-disk game is recorded under its own name, a larger one under DiskKey for each
            // number; a CRC the entry lacks becomes 0.
            const auto record = records.find({ section, count == 1 ? game.name : data::DiskKey(game.name, number) });
            const FoundDisk* found = record == records.end() ? nullptr : record->second;
            any_found = any_found || found != nullptr;
            all_found = all_found && found != nullptr;
            game.disks.push_back({ number, crc, known_of(crc), found });
            // The first game line naming a CRC wins; disk 2 of a two-disk "Foo" is named "Foo disk
            // 2".
            game_disk_names.try_emplace(crc, count == 1 ? game.name : game.name + " disk " + std::to_string(number));
        }
        // A game with no disk found lands in neither list.
        if (all_found)
            report.complete.push_back(std::move(game));
        else if (any_found)
            report.incomplete.push_back(std::move(game));
    }

    // Copies of each CRC in the order first found.
    std::vector<std::uint32_t> crc_order;
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> copies;
    for (std::size_t i = 0; i < folder.disks.size(); ++i) {
        // Disks are grouped by the disk CRC alone; crc_order keeps first-seen order, so the report
        // does not follow the unordered_map's iteration order.
        std::vector<std::size_t>& of_crc = copies[folder.disks[i].crc];
        if (of_crc.empty())
            crc_order.push_back(folder.disks[i].crc);
        of_crc.push_back(i);
    }
    for (const std::uint32_t crc : crc_order) {
        const std::vector<std::size_t>& of_crc = copies[crc];
        std::vector<const FoundDisk*> found;
        for (const std::size_t i : of_crc)
            found.push_back(&folder.disks[i]);
        // The first copy stands for the whole group when the known disk is looked up.
        const KnownDisk* known_disk = known_of_disk(folder.disks[of_crc.front()]);
        if (found.size() > 1) {
            const auto game_disk = game_disk_names.find(crc);
            // The name comes from the DAT's disk first, then from a database game's disk, and is
            // otherwise empty.
            std::string name = known_disk != nullptr ? known_disk->name
                : game_disk != game_disk_names.end() ? game_disk->second
                                                     : std::string();
            report.duplicates.push_back({ crc, std::move(name), found });
        }
        // A CRC is recorded for every copy or for none.
        if (!in_database[of_crc.front()] && known_disk != nullptr)
            report.outside.push_back({ known_disk, found, ReasonOutside(*known_disk) });
    }
    for (std::size_t i = 0; i < folder.disks.size(); ++i) {
        // Unlike outside, which has one entry per CRC, unknown lists every copy on its own.
        if (!in_database[i] && known_of_disk(folder.disks[i]) == nullptr)
            report.unknown.push_back(&folder.disks[i]);
    }
    return report;
}

} // namespace dat

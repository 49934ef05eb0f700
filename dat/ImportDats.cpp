#include "dat/ImportDats.h"

#include "dat/CollidingNames.h"
#include "dat/DatFile.h"
#include "dat/DatabaseText.h"
#include "dat/DiskSets.h"
#include "dat/Game.h"
#include "dat/GameNames.h"
#include "dat/NameCollisions.h"
#include "dat/PictureIds.h"
#include "data/CrcText.h"
#include "data/GameEntry.h"
#include "text/AsciiText.h"

#include <algorithm>
#include <stdexcept>

namespace dat {
namespace {

/// Whether two disks have the same CRC: a scan finds only the first of them, so
/// the game would never be complete.
bool HoldsOneCrcTwice(std::vector<std::uint32_t> crcs)
{
    std::sort(crcs.begin(), crcs.end());
    return std::adjacent_find(crcs.begin(), crcs.end()) != crcs.end();
}

/// The games of the existing file, which take their names, keys and picture ids.
void AddExistingGames(const std::vector<DatabaseSection>& existing, std::vector<Game>& games, PictureIds& picture_ids)
{
    for (const DatabaseSection& section : existing) {
        for (const std::string_view line : section.lines) {
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos)
                continue;
            // The launcher shows a picture for any line, valid entry or not.
            picture_ids.Take(line.substr(line.size() - std::min(line.size(), PICTURE_ID_LENGTH)));
            const std::string entry(line.substr(equals + 1));
            Game game;
            game.name = line.substr(0, equals);
            game.folded = text::LowerAsciiText(game.name);
            game.existing = true;
            for (int disk = 1; disk <= data::DiskCount(entry); ++disk) {
                const std::optional<std::uint32_t> crc = data::DiskCrc(entry, disk);
                game.crcs.push_back(crc.value_or(0));
                game.crcs_known = game.crcs_known && crc.has_value();
            }
            games.push_back(std::move(game));
        }
    }
}

/// Reads every DAT and forms its games, leaving out those whose names cannot be written.
void AddDatGames(
    const std::vector<DatInput>& dats, const ImportOptions& options, std::vector<Game>& games, ImportReport& report)
{
    for (const DatInput& input : dats) {
        const DatFile file(input.file_name, input.bytes);
        ++report.dats_read;
        const std::string dat_config = FlagsAga(file.Name()) ? AGA_CONFIG : options.config;
        const std::vector<DatGame> entries = file.Games();
        for (const DatGame& entry : entries)
            report.disks_read += static_cast<int>(entry.roms.size());
        const DatSets formed = FormSets(entries);
        report.skipped_disks.insert(
            report.skipped_disks.end(), formed.skipped_disks.begin(), formed.skipped_disks.end());
        report.skipped_games.insert(report.skipped_games.end(), formed.skipped_sets.begin(), formed.skipped_sets.end());
        // Sets whose names cannot be written are reported after the sets the
        // grouping leaves out, as the two steps follow each other.
        for (const DiskSet& set : formed.sets) {
            Game game;
            game.name = DatabaseName(set.name);
            if (const std::optional<SkipReason> problem = NameProblem(game.name)) {
                report.skipped_games.push_back({ game.name, *problem });
                continue;
            }
            if (HoldsOneCrcTwice(set.crcs)) {
                report.skipped_games.push_back({ game.name, SkipReason::SameCrcTwice });
                continue;
            }
            game.formed_name = game.name;
            game.folded = text::LowerAsciiText(game.name);
            game.crcs = set.crcs;
            game.config = set.archive ? ARCHIVE_CONFIG : set.aga ? AGA_CONFIG : dat_config;
            game.archive_name = set.archive_name;
            games.push_back(std::move(game));
        }
    }
}

} // namespace

ImportResult ImportDats(
    const std::vector<DatInput>& dats, const std::vector<std::string>& existing_lines, const ImportOptions& options)
{
    if (!IsConfigNumber(options.config))
        throw std::invalid_argument("\"" + options.config + "\" is no configuration number");
    ImportResult result;
    ImportReport& report = result.report;
    const std::vector<DatabaseSection> existing = SectionsOf(existing_lines);
    PictureIds picture_ids;
    std::vector<Game> games;
    AddExistingGames(existing, games, picture_ids);
    AddDatGames(dats, options, games, report);
    NameApartByArchive(games);
    NameApartByDiskCount(games);
    DropRepeatsAndCollisions(games, report);

    std::vector<const Game*> written;
    for (const Game& game : games) {
        if (!game.existing && !game.dropped) {
            ++report.games_written[game.crcs.size() - 1];
            written.push_back(&game);
        }
    }
    std::sort(written.begin(), written.end(),
        [](const Game* a, const Game* b) { return text::LessIgnoreCase(a->name, b->name); });
    // Ids are given in the file's order, so that the same DATs give the same ids
    // whatever their order on the command line.
    std::vector<std::string> entries;
    entries.reserve(written.size());
    for (const Game* game : written)
        entries.push_back(data::MakeGameEntry(game->crcs, game->config, picture_ids.Give(game->crcs)));
    std::vector<NewGame> new_games;
    for (std::size_t i = 0; i < written.size(); ++i)
        new_games.push_back({ written[i]->name, entries[i] });
    result.database = DatabaseText(existing, new_games);
    return result;
}

} // namespace dat

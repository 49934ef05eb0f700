#include "dat/ImportDats.h"

#include "dat/DatFile.h"
#include "dat/DatabaseText.h"
#include "dat/DiskSets.h"
#include "dat/Game.h"
#include "dat/GameNames.h"
#include "dat/NameCollisions.h"
#include "dat/OrderedWord.h"
#include "dat/PictureIds.h"
#include "dat/TextBlocks.h"
#include "data/GameEntry.h"
#include "text/AsciiText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace dat {
namespace {

using data::CONFIG_FIELD_LENGTH;
using data::CRC_FIELD_LENGTH;
using data::DISK_RECORD_LENGTH;
/// About what a TOSEC DAT spends on a game, to size the list of games once.
constexpr std::size_t TYPICAL_DAT_BYTES_PER_GAME = 300;

/// `name` with ASCII capitals made small, living as long as `store`.
std::string_view StoreFolded(std::string_view name, TextBlocks& store)
{
    char* const room = store.Allocate(name.size());
    text::LowerAsciiInto(name, room);
    return std::string_view(room, name.size());
}

/// Sorts `games` by name without regard to case. The first sixteen folded bytes,
/// packed into two numbers, settle most comparisons at once: names of one title
/// often share their first eight.
void SortByFoldedName(std::vector<const Game*>& games)
{
    static constexpr std::size_t PACKED = 16;
    struct Order {
        std::uint64_t head;
        std::uint64_t next;
        const Game* game;
    };
    const auto less = [](const Order& a, const Order& b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.next != b.next)
            return a.next < b.next;
        // Equal numbers mean equal first sixteen bytes, or equal names when shorter
        // (names hold no NUL), so the comparison goes on behind them.
        return a.game->Folded().substr(std::min<std::size_t>(PACKED, a.game->size))
            < b.game->Folded().substr(std::min<std::size_t>(PACKED, b.game->size));
    };
    std::vector<Order> order;
    order.reserve(games.size());
    for (const Game* game : games)
        order.push_back({ OrderedWord(game->Folded(), 0), OrderedWord(game->Folded(), 8), game });

    // A DAT lists its games in order, and the sets of several disks follow in an
    // order of their own: merging a few ordered runs takes a comparison or two per
    // game where a full sort takes a dozen. Games in no order get the full sort.
    static constexpr std::size_t MOST_RUNS = 16;
    std::vector<std::size_t> run_ends;
    for (std::size_t i = 1; i < order.size() && run_ends.size() <= MOST_RUNS; ++i) {
        if (less(order[i], order[i - 1]))
            run_ends.push_back(i);
    }
    run_ends.push_back(order.size());
    if (run_ends.size() > MOST_RUNS) {
        std::sort(order.begin(), order.end(), less);
    } else {
        for (std::size_t run = 1; run < run_ends.size(); ++run)
            std::inplace_merge(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(run_ends[run - 1]),
                order.begin() + static_cast<std::ptrdiff_t>(run_ends[run]), less);
    }
    for (std::size_t i = 0; i < order.size(); ++i)
        games[i] = order[i].game;
}

/// The games of the existing file, which take their names, keys and picture ids.
void AddExistingGames(
    const std::vector<DatabaseSection>& existing, TextBlocks& store, std::vector<Game>& games, PictureIds& picture_ids)
{
    for (const DatabaseSection& section : existing) {
        for (const std::string_view line : section.lines) {
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos)
                continue;
            // The launcher shows a picture for any line, valid entry or not.
            picture_ids.Take(line.substr(line.size() - std::min(line.size(), PICTURE_ID_LENGTH)));
            const std::string entry(line.substr(equals + 1));
            const std::string_view name = line.substr(0, equals);
            Game game(name, StoreFolded(name, store));
            game.existing = true;
            for (int disk = 1; disk <= data::DiskCount(entry); ++disk) {
                const std::optional<std::uint32_t> crc = data::DiskCrc(entry, disk);
                game.crcs.Add(crc.value_or(0));
                game.crcs_known = game.crcs_known && crc.has_value();
            }
            games.push_back(game);
        }
    }
}

/// Reads every DAT and forms its games, leaving out those that cannot be written.
/// `files` keeps the parsed DATs that the games' texts view.
void AddDatGames(const std::vector<DatInput>& dats, const ImportOptions& options, TextBlocks& store,
    std::vector<DatFile>& files, std::vector<Game>& games, ImportReport& report)
{
    for (const DatInput& input : dats) {
        const DatFile& file = files.emplace_back(input.file_name, input.bytes);
        ++report.dats_read;
        const std::string_view dat_config
            = FlagsAga(file.Name()) ? std::string_view(AGA_CONFIG) : std::string_view(options.config);
        // Sets whose names cannot be written are reported after the sets the
        // grouping leaves out, as the two steps follow each other.
        std::vector<Skipped> unwritable;
        games.reserve(games.size() + input.bytes.size() / TYPICAL_DAT_BYTES_PER_GAME);
        DiskSetGrouper grouper([&](const DiskSet& set) {
            // The name and its folded form side by side; a name that is left out
            // leaves its room unused, which costs less than copying every name twice.
            const std::size_t size = set.head.size() + set.tail.size();
            char* const room = store.Allocate(size * 2);
            const std::string_view name(room, size);
            if (const auto problem = WriteDatabaseName(set.head, set.tail, room, room + size)) {
                unwritable.push_back({ std::string(name), *problem });
                return;
            }
            if (set.crcs.HoldsOneTwice()) {
                unwritable.push_back({ std::string(name), SkipReason::SameCrcTwice });
                return;
            }
            // Made in place: a game put together on the stack and copied would be read
            // back in words right after its fields were stored one by one.
            Game& game = games.emplace_back(name, std::string_view(room + size, size));
            game.crcs = set.crcs;
            const std::string_view config = set.aga ? std::string_view(AGA_CONFIG) : dat_config;
            std::copy_n(config.begin(), game.config.size(), game.config.begin());
        });
        // Each game is grouped and stored while its texts are in the processor's cache.
        file.ForEachGame([&](const DatGame& game) {
            report.disks_read += static_cast<int>(game.roms.size());
            grouper.Add(game);
        });
        grouper.Finish();
        const auto append = [](std::vector<Skipped>& to, const std::vector<Skipped>& from) {
            to.insert(to.end(), from.begin(), from.end());
        };
        append(report.skipped_disks, grouper.SkippedDisks());
        append(report.skipped_games, grouper.SkippedSets());
        append(report.skipped_games, unwritable);
    }
}

/// The game entry: each disk's record, then the picture id.
std::string_view GameEntry(const Game& game, const PictureIds::Id& picture_id, TextBlocks& store)
{
    const auto disks = static_cast<std::size_t>(game.crcs.count);
    const std::size_t record = disks > 1 ? DISK_RECORD_LENGTH : CRC_FIELD_LENGTH + CONFIG_FIELD_LENGTH;
    char* const entry = store.Allocate(disks * record + PICTURE_ID_LENGTH);
    char* at = entry;
    for (std::size_t disk = 0; disk < disks; ++disk) {
        data::WriteCrcText(game.crcs.values[disk], at);
        std::memcpy(at + CRC_FIELD_LENGTH, game.config.data(), CONFIG_FIELD_LENGTH);
        if (disks > 1) {
            at[CRC_FIELD_LENGTH + CONFIG_FIELD_LENGTH] = '0';
            at[CRC_FIELD_LENGTH + CONFIG_FIELD_LENGTH + 1] = static_cast<char>('0' + disks);
        }
        at += record;
    }
    std::memcpy(at, picture_id.data(), PICTURE_ID_LENGTH);
    return std::string_view(entry, disks * record + PICTURE_ID_LENGTH);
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
    TextBlocks store;
    std::vector<DatFile> files;
    PictureIds picture_ids;
    std::vector<Game> games;
    AddExistingGames(existing, store, games, picture_ids);
    AddDatGames(dats, options, store, files, games, report);
    DropRepeatsAndCollisions(games, report);

    std::vector<const Game*> written;
    written.reserve(games.size());
    for (const Game& game : games) {
        if (!game.existing && !game.dropped) {
            ++report.games_written[static_cast<std::size_t>(game.crcs.count - 1)];
            written.push_back(&game);
        }
    }
    SortByFoldedName(written);
    // Ids are given in the file's order, so that the same DATs give the same ids
    // whatever their order on the command line.
    picture_ids.Reserve(existing_lines.size() + written.size());
    std::vector<NewGame> new_games;
    new_games.reserve(written.size());
    // All ids are drawn before any is given (PictureIds::Draw()).
    std::vector<std::uint32_t> drawn;
    drawn.reserve(written.size());
    for (const Game* game : written)
        drawn.push_back(PictureIds::Draw(game->crcs));
    for (std::size_t i = 0; i < written.size(); ++i)
        new_games.push_back({ written[i]->Name(), GameEntry(*written[i], picture_ids.Give(drawn[i]), store) });
    result.database = DatabaseText(existing, new_games);
    return result;
}

} // namespace dat

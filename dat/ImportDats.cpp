#include "dat/ImportDats.h"

#include "dat/DatabaseText.h"
#include "dat/DiskSets.h"
#include "dat/GameNames.h"
#include "dat/PictureIds.h"
#include "dat/ReadDat.h"
#include "data/GameEntry.h"
#include "text/AsciiText.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace dat {
namespace {

constexpr std::size_t DISK_RECORD = 12;
constexpr std::size_t CRC_LENGTH = 8;
constexpr std::size_t PICTURE_ID_LENGTH = 5;

/// A game of the existing file or of a DAT.
struct Game {
    std::string name;
    std::vector<std::string> crcs;
    std::string config;
    bool existing = false;
    bool dropped = false;
};

/// A key a game takes in the collection: its name, or its name and a disk digit,
/// compared as the launcher's lookups compare them, without regard to case.
struct Key {
    std::uint64_t hash;
    std::string_view name;
    char digit; ///< '\0' for the name itself
    std::size_t game;

    std::size_t Size() const { return name.size() + (digit != '\0' ? 1 : 0); }
    char At(std::size_t i) const { return text::LowerAscii(i < name.size() ? name[i] : digit); }
};

constexpr std::uint64_t FNV_PRIME = 1099511628211ULL;

/// FNV-1a over the folded name.
std::uint64_t FoldedHash(std::string_view name)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(text::LowerAscii(c))) * FNV_PRIME;
    return hash;
}

/// The hash of a disk key, carried on from its name's hash, so that the name is
/// folded once however many disks the game has.
std::uint64_t DiskKeyHash(std::uint64_t name_hash, char digit)
{
    return (name_hash ^ static_cast<unsigned char>(digit)) * FNV_PRIME;
}

bool SameKey(const Key& a, const Key& b)
{
    if (a.hash != b.hash || a.Size() != b.Size())
        return false;
    for (std::size_t i = 0; i < a.Size(); ++i) {
        if (a.At(i) != b.At(i))
            return false;
    }
    return true;
}

/// The CRC fields of a valid game entry; empty for any other text.
std::vector<std::string> CrcsOfEntry(const std::string& entry)
{
    std::vector<std::string> crcs;
    const int disks = data::DiskCount(entry);
    for (int k = 0; k < disks; ++k)
        crcs.push_back(entry.substr(static_cast<std::size_t>(k) * DISK_RECORD, CRC_LENGTH));
    return crcs;
}

bool HoldsSameCrcTwice(const std::vector<std::string>& crcs)
{
    for (std::size_t a = 0; a < crcs.size(); ++a) {
        for (std::size_t b = a + 1; b < crcs.size(); ++b) {
            if (crcs[a] == crcs[b])
                return true;
        }
    }
    return false;
}

/// The games of the existing file, which take their names, keys and picture ids.
void AddExistingGames(const std::vector<DatabaseSection>& existing, std::vector<Game>& games,
    std::unordered_set<std::string>& picture_ids)
{
    for (const DatabaseSection& section : existing) {
        for (const std::string& line : section.lines) {
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            // The launcher shows a picture for any line, valid entry or not.
            picture_ids.insert(data::PictureId(line));
            games.push_back({ line.substr(0, equals), CrcsOfEntry(line.substr(equals + 1)), {}, true });
        }
    }
}

/// Reads every DAT and forms its games, leaving out those that cannot be written.
void AddDatGames(
    const std::vector<DatInput>& dats, const ImportOptions& options, std::vector<Game>& games, ImportReport& report)
{
    for (const DatInput& input : dats) {
        const DatContents contents = ReadDat(input.file_name, input.bytes);
        ++report.dats_read;
        report.disks_read += static_cast<int>(contents.roms.size());
        GroupedDisks grouped = GroupDiskSets(contents.roms);
        report.skipped_disks.insert(
            report.skipped_disks.end(), grouped.skipped_disks.begin(), grouped.skipped_disks.end());
        report.skipped_games.insert(
            report.skipped_games.end(), grouped.skipped_sets.begin(), grouped.skipped_sets.end());
        const std::string dat_config = ConfigNumberFor({}, contents.name, options.config);
        games.reserve(games.size() + grouped.sets.size());
        for (DiskSet& set : grouped.sets) {
            std::string name = DatabaseName(std::move(set.name));
            if (const auto problem = NameProblem(name)) {
                report.skipped_games.push_back({ std::move(name), *problem });
                continue;
            }
            if (HoldsSameCrcTwice(set.crcs)) {
                report.skipped_games.push_back({ std::move(name), SkipReason::SameCrcTwice });
                continue;
            }
            std::string config = ConfigNumberFor(name, {}, dat_config);
            games.push_back({ std::move(name), std::move(set.crcs), std::move(config) });
        }
    }
}

/// Leaves out the DAT games that cannot be written as new games: one that the file
/// or an earlier DAT already holds with the same name and disks (counted as already
/// in the file when the file holds it), and one that meets another game in a name or
/// disk key. A key the file holds stays its game's; two new games with one key
/// cannot be told apart, so both go.
void DropRepeatsAndCollisions(std::vector<Game>& games, ImportReport& report)
{
    std::vector<Key> keys;
    keys.reserve(games.size() * 2);
    for (std::size_t i = 0; i < games.size(); ++i) {
        const std::uint64_t name_hash = FoldedHash(games[i].name);
        keys.push_back({ name_hash, games[i].name, '\0', i });
        for (std::size_t k = 1; games[i].crcs.size() > 1 && k <= games[i].crcs.size(); ++k) {
            const char digit = static_cast<char>('0' + k);
            keys.push_back({ DiskKeyHash(name_hash, digit), games[i].name, digit, i });
        }
    }
    // Sorted by hash, then by game, so that the first of equal keys is the earlier game.
    std::sort(keys.begin(), keys.end(),
        [](const Key& a, const Key& b) { return a.hash != b.hash ? a.hash < b.hash : a.game < b.game; });
    const auto for_each_pair = [&](const auto& visit) {
        for (std::size_t start = 0; start < keys.size();) {
            std::size_t end = start + 1;
            while (end < keys.size() && keys[end].hash == keys[start].hash)
                ++end;
            // Equal hashes almost always mean equal keys; each key is still compared.
            for (std::size_t a = start; a < end; ++a) {
                for (std::size_t b = a + 1; b < end; ++b) {
                    if (SameKey(keys[a], keys[b]))
                        visit(keys[a], keys[b]);
                }
            }
            start = end;
        }
    };

    for_each_pair([&](const Key& first, const Key& second) {
        const Game& earlier = games[first.game];
        Game& later = games[second.game];
        if (first.digit == '\0' && second.digit == '\0' && !later.existing && !later.dropped
            && earlier.name == later.name && earlier.crcs == later.crcs) {
            later.dropped = true;
            report.already_in_file += earlier.existing ? 1 : 0;
        }
    });

    std::vector<std::optional<SkipReason>> verdict(games.size());
    for_each_pair([&](const Key& first, const Key& second) {
        if (games[first.game].dropped || games[second.game].dropped)
            return;
        const bool names = first.digit == '\0' && second.digit == '\0';
        for (const auto& [mine, other] : { std::pair(&first, &second), std::pair(&second, &first) }) {
            if (games[mine->game].existing)
                continue;
            std::optional<SkipReason>& reason = verdict[mine->game];
            if (games[other->game].existing)
                reason = SkipReason::NameTaken;
            else if (reason != SkipReason::NameTaken && (!reason || names))
                reason = names ? SkipReason::NameCollision : SkipReason::DiskKeyCollision;
        }
    });
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (verdict[i]) {
            games[i].dropped = true;
            report.skipped_games.push_back({ games[i].name, *verdict[i] });
        }
    }
}

/// The game entry without its picture id, with room for it.
std::string DiskRecords(const Game& game)
{
    std::string entry;
    entry.reserve(game.crcs.size() * DISK_RECORD + PICTURE_ID_LENGTH);
    const char count[3] = { '0', static_cast<char>('0' + game.crcs.size()), '\0' };
    for (const std::string& crc : game.crcs) {
        entry += crc;
        entry += game.config;
        if (game.crcs.size() > 1)
            entry += count;
    }
    return entry;
}

} // namespace

ImportResult ImportDats(
    const std::vector<DatInput>& dats, const std::vector<std::string>& existing_lines, const ImportOptions& options)
{
    ImportResult result;
    ImportReport& report = result.report;
    const std::vector<DatabaseSection> existing = SectionsOf(existing_lines);
    std::unordered_set<std::string> picture_ids;
    std::vector<Game> games;
    AddExistingGames(existing, games, picture_ids);
    AddDatGames(dats, options, games, report);
    DropRepeatsAndCollisions(games, report);

    // Ids are given in the file's order, so that the same DATs give the same ids
    // whatever their order on the command line.
    std::vector<NewGame> written;
    written.reserve(games.size());
    for (Game& game : games) {
        if (!game.existing && !game.dropped) {
            ++report.games_written[game.crcs.size() - 1];
            written.push_back({ std::move(game.name), DiskRecords(game) });
        }
    }
    SortIgnoringCase(written);
    picture_ids.reserve(picture_ids.size() + written.size());
    for (NewGame& game : written) {
        std::string id = PictureIdFor(game.entry, picture_ids);
        game.entry += id;
        picture_ids.insert(std::move(id));
    }
    result.database = DatabaseText(existing, written);
    return result;
}

} // namespace dat

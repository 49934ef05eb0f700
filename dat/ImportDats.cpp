#include "dat/ImportDats.h"

#include "dat/DatabaseText.h"
#include "dat/DiskSets.h"
#include "dat/GameNames.h"
#include "dat/PictureIds.h"
#include "dat/ReadDat.h"
#include "data/GameEntry.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace dat {
namespace {

constexpr std::size_t DISK_RECORD = 12;
constexpr std::size_t CRC_LENGTH = 8;

struct Candidate {
    std::string name;
    std::vector<std::string> crcs;
    std::string config;
    std::string folded; ///< the name as lookups compare it
    bool dropped = false;
};

/// The keys a game takes in the collection: its name, and for several disks its
/// disk keys; folded as lookups compare them.
std::vector<std::string> FoldedKeys(const std::string& folded_name, std::size_t disks)
{
    std::vector<std::string> keys { folded_name };
    if (disks > 1) {
        for (std::size_t k = 1; k <= disks; ++k)
            keys.push_back(data::DiskKey(folded_name, static_cast<int>(k)));
    }
    return keys;
}

std::string EntryOf(const Candidate& game, const std::string& picture_id)
{
    std::string entry;
    const std::string count = game.crcs.size() > 1 ? "0" + std::to_string(game.crcs.size()) : std::string();
    for (const std::string& crc : game.crcs)
        entry += crc + game.config + count;
    return entry + picture_id;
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

/// Reads every DAT and forms its games, leaving out those that cannot be written.
std::vector<Candidate> ReadCandidates(
    const std::vector<DatInput>& dats, const ImportOptions& options, ImportReport& report)
{
    std::vector<Candidate> candidates;
    for (const DatInput& input : dats) {
        const DatContents contents = ReadDat(input.file_name, input.bytes);
        ++report.dats_read;
        report.disks_read += static_cast<int>(contents.roms.size());
        GroupedDisks grouped = GroupDiskSets(contents.roms);
        report.skipped_disks.insert(
            report.skipped_disks.end(), grouped.skipped_disks.begin(), grouped.skipped_disks.end());
        report.skipped_games.insert(
            report.skipped_games.end(), grouped.skipped_sets.begin(), grouped.skipped_sets.end());
        for (DiskSet& set : grouped.sets) {
            std::string name = DatabaseName(set.name);
            if (const auto problem = NameProblem(name)) {
                report.skipped_games.push_back({ set.name, *problem });
                continue;
            }
            std::vector<std::string> sorted_crcs = set.crcs;
            std::sort(sorted_crcs.begin(), sorted_crcs.end());
            if (std::adjacent_find(sorted_crcs.begin(), sorted_crcs.end()) != sorted_crcs.end()) {
                report.skipped_games.push_back({ set.name, SkipReason::SameCrcTwice });
                continue;
            }
            std::string config = ConfigNumberFor(set.name, contents.name, options.config);
            std::string folded = FoldCase(name);
            candidates.push_back({ std::move(name), std::move(set.crcs), std::move(config), std::move(folded) });
        }
    }
    return candidates;
}

/// Drops games the file already holds and games whose keys meet the file's keys.
void SetAsideKnownGames(std::vector<Candidate>& candidates, const std::vector<DatabaseSection>& existing,
    ImportReport& report, std::unordered_set<std::string>& picture_ids)
{
    std::unordered_map<std::string, std::vector<std::string>> crcs_by_name; // exact name
    std::unordered_set<std::string> taken_keys;
    for (const DatabaseSection& section : existing) {
        for (const std::string& line : section.lines) {
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            const std::string name = line.substr(0, equals);
            const std::string entry = line.substr(equals + 1);
            const std::vector<std::string> crcs = CrcsOfEntry(entry);
            for (std::string& key : FoldedKeys(FoldCase(name), crcs.size()))
                taken_keys.insert(std::move(key));
            if (!crcs.empty())
                picture_ids.insert(data::PictureId(entry));
            crcs_by_name.emplace(name, crcs);
        }
    }
    for (Candidate& game : candidates) {
        const auto same_name = crcs_by_name.find(game.name);
        if (same_name != crcs_by_name.end() && same_name->second == game.crcs) {
            ++report.already_in_file;
            game.dropped = true;
            continue;
        }
        for (const std::string& key : FoldedKeys(game.folded, game.crcs.size())) {
            if (taken_keys.count(key) != 0) {
                report.skipped_games.push_back({ game.name, SkipReason::NameTaken });
                game.dropped = true;
                break;
            }
        }
    }
}

/// Drops the later copies of a game that several DATs list alike, then every game
/// that meets another new game in a name or disk key: neither can be told apart.
void DropCollisions(std::vector<Candidate>& candidates, ImportReport& report)
{
    std::unordered_set<std::string> listed;
    for (Candidate& game : candidates) {
        std::string identity = game.name;
        for (const std::string& crc : game.crcs)
            identity += "=" + crc;
        if (!game.dropped && !listed.insert(std::move(identity)).second)
            game.dropped = true;
    }

    struct Claim {
        std::size_t game;
        bool is_name;
    };
    std::unordered_map<std::string, std::vector<Claim>> claims;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].dropped)
            continue;
        const std::vector<std::string> keys = FoldedKeys(candidates[i].folded, candidates[i].crcs.size());
        for (std::size_t k = 0; k < keys.size(); ++k)
            claims[keys[k]].push_back({ i, k == 0 });
    }
    std::vector<std::optional<SkipReason>> verdict(candidates.size());
    for (const auto& [key, claimants] : claims) {
        if (claimants.size() < 2)
            continue;
        const bool names_only
            = std::all_of(claimants.begin(), claimants.end(), [](const Claim& c) { return c.is_name; });
        for (const Claim& claim : claimants) {
            if (!verdict[claim.game] || names_only)
                verdict[claim.game] = names_only ? SkipReason::NameCollision : SkipReason::DiskKeyCollision;
        }
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (verdict[i]) {
            candidates[i].dropped = true;
            report.skipped_games.push_back({ candidates[i].name, *verdict[i] });
        }
    }
}

} // namespace

ImportResult ImportDats(
    const std::vector<DatInput>& dats, const std::vector<std::string>& existing_lines, const ImportOptions& options)
{
    ImportResult result;
    ImportReport& report = result.report;
    std::vector<Candidate> candidates = ReadCandidates(dats, options, report);
    const std::vector<DatabaseSection> existing = SectionsOf(existing_lines);
    std::unordered_set<std::string> picture_ids;
    SetAsideKnownGames(candidates, existing, report, picture_ids);
    DropCollisions(candidates, report);

    // Ids are given in name order, so that the same DATs give the same ids whatever
    // their order on the command line.
    std::vector<Candidate*> written;
    for (Candidate& game : candidates) {
        if (!game.dropped)
            written.push_back(&game);
    }
    std::sort(
        written.begin(), written.end(), [](const Candidate* a, const Candidate* b) { return a->folded < b->folded; });
    std::vector<NewGame> games;
    games.reserve(written.size());
    for (const Candidate* game : written) {
        const std::string id = PictureIdFor(game->crcs, picture_ids);
        picture_ids.insert(id);
        games.push_back({ game->name, EntryOf(*game, id) });
        ++report.games_written[game->crcs.size() - 1];
    }
    result.database = DatabaseText(existing, std::move(games));
    return result;
}

} // namespace dat

#include "dat/CollidingNames.h"

#include "dat/GameNames.h"
#include "text/AsciiText.h"

#include <functional>
#include <set>
#include <string>
#include <unordered_map>

namespace dat {
namespace {

/// Whether the file already holds `game` under its own name: a game an earlier
/// import wrote stays a repeat of it, so that importing the same DATs again
/// changes nothing.
bool InFile(const Game& game, const std::vector<Game>& games)
{
    for (const Game& other : games) {
        if (other.existing && other.SameAs(game))
            return true;
    }
    return false;
}

/// Appends to each new game that `collides` says must be told apart the suffix
/// `suffix_of` gives it. All are chosen before any is renamed, so that each choice
/// sees the names as the DATs give them.
void NameApart(std::vector<Game>& games, const std::function<bool(const Game&)>& collides,
    const std::function<std::string(const Game&)>& suffix_of)
{
    std::vector<std::pair<Game*, std::string>> renamed;
    for (Game& game : games) {
        if (!game.existing && collides(game))
            renamed.emplace_back(&game, suffix_of(game));
    }
    for (auto& [game, suffix] : renamed) {
        game->name += suffix;
        game->folded += text::LowerAsciiText(suffix);
    }
}

/// The archive's file name without folder and extension: "MoreLemmings_v1.0".
std::string ArchiveStem(const std::string& archive_name)
{
    const std::size_t slash = archive_name.find_last_of("/\\");
    std::string stem = slash == std::string::npos ? archive_name : archive_name.substr(slash + 1);
    const std::size_t dot = stem.rfind('.');
    return dot == std::string::npos || dot == 0 ? stem : stem.substr(0, dot);
}

} // namespace

std::string DiskCountSuffix(std::size_t disks)
{
    return " (" + std::to_string(disks) + (disks == 1 ? " disk)" : " disks)");
}

void NameApartByArchive(std::vector<Game>& games)
{
    // The archive names (folded, without folder and extension) each folded name
    // comes with, over the new archive games: names that would still be one after
    // renaming stay as they are.
    std::unordered_map<std::string, std::set<std::string>> archives;
    for (const Game& game : games) {
        if (!game.existing && !game.archive_name.empty())
            archives[game.folded].insert(text::LowerAsciiText(ArchiveStem(game.archive_name)));
    }
    // Which games are renamed depends on the DATs alone, never on the file: a game
    // of the file under the bare name may be another game of the same CRC (a floppy
    // image of the same name), and importing the same DATs again must then rename
    // the same games as the first time.
    NameApart(
        games,
        [&](const Game& game) {
            if (game.archive_name.empty() || archives[game.folded].size() < 2)
                return false;
            return !NameProblem(game.name + " (" + ArchiveStem(game.archive_name) + ")").has_value();
        },
        [](const Game& game) { return " (" + ArchiveStem(game.archive_name) + ")"; });
}

void NameApartByDiskCount(std::vector<Game>& games)
{
    // The disk counts each folded name comes with, over all games.
    std::unordered_map<std::string, std::set<std::size_t>> counts;
    for (const Game& game : games)
        counts[game.folded].insert(game.crcs.size());
    // A game that an earlier import wrote under the bare name keeps it.
    NameApart(
        games, [&](const Game& game) { return counts[game.folded].size() >= 2 && !InFile(game, games); },
        [](const Game& game) { return DiskCountSuffix(game.crcs.size()); });
}

} // namespace dat

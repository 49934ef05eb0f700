#include "dat/CollidingNames.h"

#include <set>
#include <string>
#include <unordered_map>

namespace dat {
std::string DiskCountSuffix(std::size_t disks)
{
    return " (" + std::to_string(disks) + (disks == 1 ? " disk)" : " disks)");
}

void NameApartByDiskCount(std::vector<Game>& games)
{
    // The disk counts each folded name comes with, and the existing games by
    // name, over all games before any is renamed.
    std::unordered_map<std::string, std::set<std::size_t>> counts;
    for (const Game& game : games)
        counts[game.folded].insert(game.crcs.size());
    std::vector<const Game*> existing;
    for (const Game& game : games) {
        if (game.existing)
            existing.push_back(&game);
    }
    std::vector<Game*> renamed;
    for (Game& game : games) {
        if (game.existing || counts[game.folded].size() < 2)
            continue;
        // A game that an earlier import wrote under this very name stays a repeat
        // of it, so that importing the same DATs again changes nothing.
        bool in_file = false;
        for (const Game* other : existing)
            in_file = in_file || other->SameAs(game);
        if (!in_file)
            renamed.push_back(&game);
    }
    // Renamed after all are chosen, so that each choice sees the names as the DATs give them.
    for (Game* game : renamed) {
        const std::string suffix = DiskCountSuffix(game->crcs.size());
        game->name += suffix;
        game->folded += suffix;
    }
}

} // namespace dat

#include "dat/NameCollisions.h"

#include "data/GameEntry.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace dat {
namespace {

/// How many games, of the file and new, hold a key.
struct Holders {
    int existing = 0;
    int added = 0;
};

/// The disk keys of a game: its folded name followed by each disk's number
/// (data::DiskKey). Only games of several disks have them.
std::vector<std::string> DiskKeys(const Game& game)
{
    std::vector<std::string> keys;
    for (std::size_t disk = 1; game.crcs.size() > 1 && disk <= game.crcs.size(); ++disk)
        keys.push_back(data::DiskKey(game.folded, static_cast<int>(disk)));
    return keys;
}

/// Drops each game that an earlier game holds with the same name and disks; the
/// first of such games stays, whether it is dropped later or not.
void DropRepeats(std::vector<Game>& games, ImportReport& report)
{
    std::map<std::pair<std::string_view, std::vector<std::uint32_t>>, const Game*> first_of;
    for (Game& game : games) {
        if (!game.crcs_known)
            continue;
        const auto [first, inserted] = first_of.try_emplace({ game.name, game.crcs }, &game);
        if (!inserted && !game.existing) {
            game.dropped = true;
            report.already_in_file += first->second->existing ? 1 : 0;
        }
    }
}

} // namespace

void DropRepeatsAndCollisions(std::vector<Game>& games, ImportReport& report)
{
    DropRepeats(games, report);

    std::unordered_map<std::string, Holders> names;
    std::unordered_map<std::string, Holders> disk_keys;
    for (const Game& game : games) {
        if (game.dropped)
            continue;
        ++(game.existing ? names[game.folded].existing : names[game.folded].added);
        for (const std::string& key : DiskKeys(game))
            ++(game.existing ? disk_keys[key].existing : disk_keys[key].added);
    }
    // A name meets the other games of its name and the disk keys of its text; a disk
    // key meets the names of its text. Two equal disk keys of different games need
    // no check of their own: "X1" disk 1 and "X" disk 11 give "X11" only when "X"
    // has at least 11 disks, and then "X1" is also a disk key of "X". In general a
    // key's number has one or two digits, so a shorter name plus two digits equals
    // a longer name plus one, and the longer name is the shorter one's disk key
    // of the first digit.
    for (Game& game : games) {
        if (game.dropped || game.existing)
            continue;
        bool taken = false;
        bool name_met = false;
        bool key_met = false;
        const auto meet = [&](const Holders& others, bool by_name) {
            taken = taken || others.existing > 0;
            (by_name ? name_met : key_met) = (by_name ? name_met : key_met) || others.added > 0;
        };
        Holders same_name = names[game.folded];
        --same_name.added;
        meet(same_name, true);
        if (const auto keys = disk_keys.find(game.folded); keys != disk_keys.end())
            meet(keys->second, false);
        for (const std::string& key : DiskKeys(game)) {
            if (const auto named = names.find(key); named != names.end())
                meet(named->second, false);
        }
        if (taken || name_met || key_met) {
            game.dropped = true;
            const SkipReason reason = taken ? SkipReason::NameTaken
                : name_met                  ? SkipReason::NameCollision
                                            : SkipReason::DiskKeyCollision;
            report.skipped_games.push_back(
                { game.name, reason, game.formed_name != game.name ? game.formed_name : std::string() });
        }
    }
}

} // namespace dat

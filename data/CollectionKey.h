#pragma once

#include <functional>
#include <string>

namespace data {

/// The game a collection key stands for, with its entry, and the disk the key
/// names (0 when the key is taken whole, as a single-disk game's name is).
struct KeyGame {
    std::string name;
    std::string entry;
    int disk = 0;
};

/// The game database's entry of a game name in one section; "0" when it has none.
using EntryLookup = std::function<std::string(const std::string& game_name)>;

/// Which game a collection key names. A key that ends in a digit is a
/// single-disk game's whole name when the database says so; otherwise the game
/// is the key without its last digit, or without its last two (disks 10 to 20),
/// whichever the database holds with at least that many disks. The importer keeps
/// every name and disk key apart without regard to case, so at most one of them
/// fits. When none fits, a key ending in 1 to 4 stands for the key without that
/// digit and any other key for itself, as they did before games had more than
/// four disks.
KeyGame ResolveCollectionKey(const std::string& key, const EntryLookup& lookup);

} // namespace data

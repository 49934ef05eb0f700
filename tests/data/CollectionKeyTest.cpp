#include "data/CollectionKey.h"

#include <gtest/gtest.h>

#include <map>

using namespace data;

namespace {

// Entries of the right lengths; only their lengths matter here.
std::string Entry(int disks)
{
    return disks == 1 ? std::string(15, '1') : std::string(12 * static_cast<std::size_t>(disks) + 5, '1');
}

} // namespace

TEST(CollectionKeyTest, KeysResolveToTheGameTheDatabaseHolds)
{
    const std::map<std::string, int> games = {
        { "1943", 1 }, // single disk, name ends in a digit
        { "Duo", 2 }, { "Quad", 4 }, { "Epic", 11 },
        { "Epic1", 1 }, // a name the importer never writes beside "Epic", here to show the order
        { "Saga", 20 }, { "X1", 2 }, // keys X11, X12
        { "Y", 12 }, // keys Y1 .. Y12
    };
    const EntryLookup lookup = [&](const std::string& name) {
        const auto found = games.find(name);
        return found == games.end() ? std::string("0") : Entry(found->second);
    };
    struct Case {
        const char* key;
        const char* name;
        int disk;
    };
    const Case cases[] = {
        { "1943", "1943", 0 },
        { "Duo1", "Duo", 1 },
        { "Duo2", "Duo", 2 },
        { "Duo3", "Duo", 3 }, // beyond the game: taken as before, without its digit
        { "Quad4", "Quad", 4 },
        { "Epic1", "Epic1", 0 }, // the whole name first, as for "1943"
        { "Epic9", "Epic", 9 },
        { "Epic10", "Epic", 10 },
        { "Epic11", "Epic", 11 },
        { "Epic12", "Epic1", 2 }, // beyond eleven disks: taken as before
        { "Epic15", "Epic15", 0 }, // the same, and a last digit above 4 keeps it
        { "Saga20", "Saga", 20 },
        { "Saga21", "Saga2", 1 }, // no game: a key ending in 1 .. 4 loses that digit
        { "X11", "X1", 1 },
        { "X12", "X1", 2 },
        { "Y1", "Y", 1 },
        { "Y12", "Y", 12 },
        { "Y13", "Y1", 3 }, // no game of thirteen disks
        { "Unknown7", "Unknown7", 0 },
        { "Unknown", "Unknown", 0 },
        { "Duo0", "Duo0", 0 },
        { "", "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const KeyGame game = ResolveCollectionKey(c.key, lookup);
        EXPECT_EQ(game.name, c.name);
        EXPECT_EQ(game.disk, c.disk);
        EXPECT_EQ(game.entry, lookup(c.name));
    }
}

#include "tools/demo_data/DemoGames.h"

#include <cstdio>

namespace tools {

const std::vector<DemoGame>& DemoGames()
{
    using enum Packing;
    // Made-up titles. Every configuration number of the launcher appears, and "00";
    // games of 1 to 4 disks and one of 6; a few games are in the database only, so the summary line counts fewer owned
    // games than supported ones; a few have no screenshot, so the default picture shows.
    static const std::vector<DemoGame> games = {
        { "1000 Volt Racer", "05", 2, FirstDiskArchived },
        { "2 Fast Snails", "20", 1, Loose },
        { "7th Moon Colony", "50", 3, ArchivePerDisk },
        { "9 Lives of Tabby", "00", 1, ArchivePerDisk, true, false },
        { "Acid Rain Alley", "01", 1, Loose },
        { "Alpine Sled Run", "11", 1, ArchivePerDisk },
        { "Astro Plumber", "02", 2, OneArchive },
        { "Blitz Bunny", "03", 1, Loose },
        { "Bogwater Bay", "52", 4, OneArchive },
        { "Brick Smasher Deluxe", "04", 1, ArchivePerDisk, true, false },
        { "Castle of Clocks", "02", 3, Loose },
        { "Cosmic Courier", "51", 1, ArchivePerDisk },
        { "Crypt Crawler", "00", 3, OneArchive },
        { "Deep Sea Dentist", "01", 1, Loose },
        { "Dragon Pasta", "05", 2, ArchivePerDisk },
        { "Frogs in Orbit", "11", 1, Loose, true, false },
        { "Funky Fortress", "20", 2, Loose },
        { "Galaxy Gardener", "03", 1, ArchivePerDisk },
        { "Gravity Golf", "01", 1, Loose },
        { "Haunted Hamster", "03", 2, Loose, false },
        { "Knight Shift", "01", 4, FirstDiskArchived },
        { "Mega Mole Mayhem", "51", 3, OneArchive },
        { "Moon Mower", "02", 1, Loose },
        { "Neon Ninja Nights", "50", 1, ArchivePerDisk },
        { "Penguin Postman", "01", 1, Loose, true, false },
        { "Pixel Pirates", "04", 2, Loose },
        { "Quantum Quokka", "01", 1, Loose, false },
        { "Robo Rodeo", "05", 1, ArchivePerDisk },
        { "Rusty Rockets", "00", 1, Loose },
        { "Space Llama Express", "11", 2, OneArchive },
        { "Submarine Sushi", "20", 1, Loose },
        { "Super Sheep Herder", "52", 1, ArchivePerDisk },
        { "Tower of Toast", "03", 2, ArchivePerDisk },
        { "Turbo Tortoise", "02", 1, Loose },
        { "Wizard of Wobble", "04", 1, Loose, true, false },
        { "Yeti Yodel", "02", 1, Loose, false },
        { "Zany Zeppelins", "01", 1, ArchivePerDisk },
        { "Zombie Zoo", "50", 2, FirstDiskArchived },
        // Last, so that every game before it keeps its picture id: six disks, four
        // in the drives and all six in the emulator's swap list.
        { "6th Sense Saga", "05", 6, OneArchive },
    };
    return games;
}

std::string DemoPictureId(std::size_t index)
{
    char id[16];
    std::snprintf(id, sizeof id, "%05zu", index + 1);
    return id;
}

} // namespace tools

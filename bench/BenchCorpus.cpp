/*
 * Generates a corpus of games, disks, folders and archive entry names from plain numbers with
 * modular arithmetic, so the same numbers give the same corpus on every run. A game number sets
 * the name, the disk count and whether the database knows it. A disk's serial number sets its tree
 * part, whether it lies loose, and whether its archive entry sits in a folder.
 */
#include "bench/BenchCorpus.h"

#include <array>

namespace bench {
namespace {

// 27 characters, indexed by game % 27, so first letters cycle through every letter tab.
constexpr char FIRST_CHARACTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1";
constexpr std::array<const char*, 12> WORDS = { "Quest", "Dungeon", "Racer", "Warrior", "Galaxy", "Kingdom", "Soccer",
    "Shadow", "Invaders", "Castle", "Pinball", "Tournament" };
constexpr std::array<const char*, 8> PUBLISHERS
    = { "Ocean", "Psygnosis", "Gremlin", "Team17", "Mirrorsoft", "Thalion", "Rainbow Arts", "Microprose" };
constexpr std::array<const char*, 6> FLAGS = { "", "", "[cr CSL]", "[a]", "[h Skid Row]", "[t +2 Fairlight]" };

} // namespace

CorpusGame CorpusGameOf(int game)
{
    CorpusGame layout;
    // The number keeps every name apart; the rest gives names of TOSEC's length.
    layout.name = std::string(1, FIRST_CHARACTERS[game % 27]) + "ench " + WORDS[game % WORDS.size()] + " "
        + WORDS[(game / 12) % WORDS.size()] + " " + std::to_string(game) + " (" + std::to_string(1985 + game % 10)
        + ")(" + PUBLISHERS[(game / 7) % PUBLISHERS.size()] + ")" + FLAGS[(game / 3) % FLAGS.size()];
    // One game in forty has several disks: games 7, 47, 87 have 2, games 19 and 59 have 3, games
    // 31 and 71 have 4.
    switch (game % 40) {
    case 7:
        layout.disks = 2;
        break;
    case 19:
        layout.disks = 3;
        break;
    case 31:
        layout.disks = 4;
        break;
    default:
        layout.disks = 1;
    }
    // Games 5, 21, 37 and so on (one in sixteen) are left out of the database.
    layout.in_database = game % 16 != 5;
    return layout;
}

std::string DiskFileName(const CorpusGame& game, int disk)
{
    if (game.disks == 1)
        return game.name;
    // For example, disk 1 of a two-disk game adds "(Disk 1 of 2)" to the game's name.
    return game.name + "(Disk " + std::to_string(disk) + " of " + std::to_string(game.disks) + ")";
}

bool IsLoose(int serial)
{
    return serial % 6 == 0;
}

std::string FolderOf(const CorpusGame& game, int serial)
{
    return "part" + std::to_string(serial % TREE_PARTS) + "/Commodore Amiga - Games - "
        + (IsLoose(serial) ? "[ADF]" : "[ADF] (zipped)") + " (TOSEC-v2019-03-16_CM)/" + game.name.front();
}

std::string EntryNameOf(int serial, const std::string& file_name)
{
    // Serials 1, 11, 21 and so on put their entry under "disks/" inside the archive.
    return serial % 10 == 1 ? "disks/" + file_name : file_name;
}

} // namespace bench

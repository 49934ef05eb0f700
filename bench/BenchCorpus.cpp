#include "bench/BenchCorpus.h"

#include <cstdio>

namespace bench {
namespace {

constexpr char FIRST_CHARACTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1";

} // namespace

CorpusGame CorpusGameOf(int game)
{
    CorpusGame layout;
    char name[64];
    std::snprintf(name, sizeof name, "%cench Game %05d", FIRST_CHARACTERS[game % 27], game);
    layout.name = name;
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
    layout.in_database = game % 4 == 3 && (game / 4) % 4 != 0;
    return layout;
}

std::string DiskFileName(const CorpusGame& game, int disk)
{
    if (game.disks == 1)
        return game.name;
    return game.name + " (Disk " + std::to_string(disk) + " of " + std::to_string(game.disks) + ")";
}

bool IsLoose(int serial)
{
    return serial % 6 == 0;
}

std::string FolderOf(const CorpusGame& game, int serial)
{
    return std::string(IsLoose(serial) ? "Loose/" : "Zipped/") + game.name.front() + "/" + std::to_string(serial % 7)
        + "/" + std::to_string(serial % 3);
}

std::string EntryNameOf(int serial, const std::string& file_name)
{
    return serial % 10 == 1 ? "disks/" + file_name : file_name;
}

} // namespace bench

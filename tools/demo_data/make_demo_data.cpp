// Lays out the demo data of a program folder: the game database "zarvo.dat", the demo
// disk images in "demo-disks/" (loose and zipped), screenshots in "pic/" and, when the
// folder has none yet, the collection file "zarvo.sav" that records those disks.
//
// Usage: zarvo_make_demo_data <program folder> [--recorded-in <folder>]
//
// With --recorded-in, the collection file records the disks as lying in that other
// folder: the per-user install lays the data out in a staging folder and then copies
// it into the program folder named there.

#include "data/CrcText.h"
#include "data/GameEntry.h"
#include "data/IniStore.h"
#include "data/SectionLetter.h"
#include "platform/linux/PosixFileSystem.h"
#include "scanner/Crc32.h"
#include "text/AsciiText.h"
#include "tools/demo_data/DemoArchive.h"
#include "tools/demo_data/DemoDisk.h"
#include "tools/demo_data/DemoGames.h"
#include "tools/demo_data/DemoScreenshot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tools::DemoGame;
using tools::Packing;

// Ends in a slash because it is appended straight to a folder that already ends in '/'.
const char* const DISK_FOLDER = "demo-disks/";

// A made disk image with its loose file name and its CRC, computed once and reused for the
// database entry and the archive check.
struct Disk {
    std::string file_name;
    std::vector<std::uint8_t> bytes;
    std::uint32_t crc = 0;
};

// One line for the collection file; lines are gathered in processing order and written only when
// no collection exists.
struct CollectionLine {
    std::string section;
    std::string key;
    std::string location;
};

// Sends the bytes through PosixFileSystem::ReplaceFile, which takes them as a std::string, so they
// are copied into one first.
void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    platform::linux_desktop::PosixFileSystem().ReplaceFile(path, std::string(bytes.begin(), bytes.end()));
}

// Numbers the disks from 1 to game.disks; each colour depends on the game's position in the list
// and on the disk number.
std::vector<Disk> MakeDisks(const DemoGame& game, std::size_t game_index)
{
    std::vector<Disk> disks;
    for (int k = 1; k <= game.disks; ++k) {
        Disk disk;
        // A single disk is "Name.adf"; otherwise the form is "Name (Disk 2 of 3).adf".
        disk.file_name = game.disks == 1
            ? game.name + ".adf"
            : game.name + " (Disk " + std::to_string(k) + " of " + std::to_string(game.disks) + ").adf";
        disk.bytes = tools::DemoDiskImage(game.name, k, game.disks, tools::DemoDiskColour(game_index, k));
        disk.crc = tools::Crc32Of(disk.bytes);
        disks.push_back(std::move(disk));
    }
    return disks;
}

// The CRCs go in disk order, which the entry format depends on.
std::string GameEntry(const DemoGame& game, const std::vector<Disk>& disks, const std::string& picture_id)
{
    std::vector<std::uint32_t> crcs;
    for (const auto& disk : disks)
        crcs.push_back(disk.crc);
    return data::MakeGameEntry(crcs, game.config, picture_id);
}

// Drops the last four characters, the ".adf": "Gravity Golf.adf" becomes "Gravity Golf.zip".
std::string ArchiveName(const std::string& disk_file_name)
{
    return disk_file_name.substr(0, disk_file_name.size() - 4) + ".zip";
}

// Writes the disks into `folder` where the game's packing puts them; returns each
// disk's location as the collection records it, in `recorded_folder`.
std::vector<std::string> PlaceDisks(
    const DemoGame& game, const std::vector<Disk>& disks, const std::string& folder, const std::string& recorded_folder)
{
    std::vector<std::string> locations;
    // Names each member inner_folder + file name and passes the CRCs in the same order, so
    // WriteDemoArchive can check each member after reading it back.
    auto archive = [&](const std::string& archive_path, const std::vector<const Disk*>& members,
                       const std::string& inner_folder) {
        std::vector<tools::ArchiveMember> archive_members;
        std::vector<std::uint32_t> crcs;
        for (const Disk* disk : members) {
            archive_members.push_back({ inner_folder + disk->file_name, disk->bytes });
            crcs.push_back(disk->crc);
        }
        tools::WriteDemoArchive(archive_path, archive_members, crcs);
    };

    for (std::size_t i = 0; i < disks.size(); ++i) {
        const Disk& disk = disks[i];
        // Only FirstDiskArchived mixes the two ways: disk 1 is zipped and the rest stay loose.
        const bool zipped = game.packing == Packing::ArchivePerDisk || game.packing == Packing::OneArchive
            || (game.packing == Packing::FirstDiskArchived && i == 0);
        if (!zipped) {
            WriteFileAtomically(folder + DISK_FOLDER + disk.file_name, disk.bytes);
            locations.push_back(recorded_folder + DISK_FOLDER + disk.file_name);
            continue;
        }
        std::string archive_name;
        if (game.packing == Packing::OneArchive) {
            archive_name = game.name + ".zip";
            // The shared archive is written once, at disk 1, with every disk under "<game>/"; the
            // later disks only record their location.
            if (i == 0) {
                std::vector<const Disk*> members;
                for (const auto& member : disks)
                    members.push_back(&member);
                archive(folder + DISK_FOLDER + archive_name, members, game.name + "/");
            }
        } else {
            archive_name = ArchiveName(disk.file_name);
            // A one-disk archive; under FirstDiskArchived its member sits in a folder named after
            // the game.
            archive(folder + DISK_FOLDER + archive_name, { &disk },
                game.packing == Packing::FirstDiskArchived ? game.name + "/" : "");
        }
        // The location is the disk's file name, a '*', then the archive path; the inner folder is
        // not part of it.
        locations.push_back(disk.file_name + "*" + recorded_folder + DISK_FOLDER + archive_name);
    }
    return locations;
}

std::string ProgramFolder(const char* argument)
{
    // An absolute, normalised path with a trailing slash, so paths can be built by concatenation;
    // "demo" run in /home/x gives "/home/x/demo/".
    std::string folder = std::filesystem::absolute(argument).lexically_normal().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

void LayOut(const std::string& folder, const std::string& recorded_folder)
{
    // The data folders are created before anything is written into them.
    std::filesystem::create_directories(folder + DISK_FOLDER);
    std::filesystem::create_directories(folder + data::PICTURE_FOLDER);

    const std::string database_path = folder + data::GAME_DATABASE_FILE;
    // The file is removed before IniStore is opened on that path.
    std::filesystem::remove(database_path);
    platform::linux_desktop::PosixFileSystem files;
    data::IniStore database(files, database_path);
    std::vector<CollectionLine> collection;
    int screenshots = 0;

    // In the order of their names, as an import writes a database, whatever their
    // place in the list, which gives their picture ids.
    const auto& games = tools::DemoGames();
    // Holds the list indices 0 to n-1, stable-sorted by name without regard to case. Each game
    // keeps its list index, so "6th Sense Saga", last in the list, keeps id "00039" wherever it
    // sorts.
    std::vector<std::size_t> order(games.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [&](std::size_t a, std::size_t b) { return text::LessIgnoreCase(games[a].name, games[b].name); });
    for (const std::size_t index : order) {
        const DemoGame& game = games[index];
        // The picture id, the screenshot number and the disk colours all come from the list index,
        // not from the sorted position.
        const std::string picture_id = tools::DemoPictureId(index);
        const std::vector<Disk> disks = MakeDisks(game, index);
        const std::string section = data::SectionLetter(game.name);
        database.WriteValue(section, game.name, GameEntry(game, disks, picture_id));
        if (game.screenshot) {
            tools::WriteDemoScreenshot(
                folder + data::PICTURE_FOLDER + "/" + picture_id + ".jpg", static_cast<int>(index) + 1);
            ++screenshots;
        }
        // Games that are not owned still get a database entry and a screenshot, but no disk files
        // and no collection lines.
        if (!game.owned)
            continue;
        const std::vector<std::string> locations = PlaceDisks(game, disks, folder, recorded_folder);
        for (std::size_t i = 0; i < locations.size(); ++i) {
            // A one-disk game is keyed by its name, and each disk of a larger game by DiskKey with
            // its number, in the order of `locations`.
            const std::string key = game.disks == 1 ? game.name : data::DiskKey(game.name, static_cast<int>(i) + 1);
            collection.push_back({ section, key, locations[i] });
        }
    }
    // Records the count of every game, owned or not.
    database.WriteValue("ROMS", "ROMS", std::to_string(games.size()));
    database.Close();

    const std::string collection_path = folder + data::COLLECTION_FILE;
    // An existing collection file is left untouched, so re-running keeps it; a new one is written
    // only when none is there.
    const bool keep_collection = std::filesystem::exists(collection_path);
    if (!keep_collection) {
        data::IniStore store(files, collection_path);
        for (const auto& line : collection)
            store.WriteValue(line.section, line.key, line.location);
        store.Close();
    }
    std::printf("Demo data in %s: %zu games in %s, %d screenshots, %s %s\n", folder.c_str(), games.size(),
        data::GAME_DATABASE_FILE, screenshots, keep_collection ? "kept the existing" : "wrote a new",
        data::COLLECTION_FILE);
}

} // namespace

int main(int argc, char** argv)
{
    // Accepts one argument, or three with "--recorded-in" as the second; argv[2] is read only when
    // argc is 4.
    const bool recorded_elsewhere = argc == 4 && std::strcmp(argv[2], "--recorded-in") == 0;
    if (argc != 2 && !recorded_elsewhere) {
        std::fprintf(stderr, "usage: %s <program folder> [--recorded-in <folder>]\n", argv[0]);
        return 2;
    }
    try {
        const std::string folder = ProgramFolder(argv[1]);
        // Without --recorded-in, the disks are recorded as lying in the output folder itself.
        LayOut(folder, recorded_elsewhere ? ProgramFolder(argv[3]) : folder);
    } catch (const std::exception& error) {
        // Failures during layout exit with 1; usage errors exit with 2.
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}

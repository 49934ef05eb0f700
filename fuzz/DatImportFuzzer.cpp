// Imports any bytes as a DAT file into a new game database, then imports the same
// bytes into the database that came out, which must leave it as it is, and checks
// that every game line of it is one the launcher can read.
#include "dat/ImportDats.h"
#include "dat/DatFile.h"
#include "data/GameEntry.h"
#include "data/IniStore.h"
#include "platform/linux/PosixFileSystem.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    dat::ImportResult first;
    try {
        first = dat::ImportDats({ { "fuzz.dat", bytes } }, {}, {});
    } catch (const dat::DatError&) {
        return 0;
    }

    static platform::linux_desktop::PosixFileSystem files;
    static data::IniStore store(files, "/nonexistent-zarvo-fuzz/zarvo.dat");
    store.Parse(first.database);
    std::vector<std::string> lines;
    store.ListAllLines(lines);
    // Every line with a key is a game but the count in [ROMS]; a game may be
    // called "ROMS" too, in [R].
    int games = 0;
    bool in_count_section = false;
    for (const std::string& line : lines) {
        if (line.starts_with('['))
            in_count_section = line == "[ROMS]";
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || in_count_section)
            continue;
        ++games;
        if (data::DiskCount(line.substr(equals + 1)) == 0)
            std::abort();
    }
    int written = 0;
    for (const int count : first.report.games_written)
        written += count;
    if (games != written)
        std::abort();

    const dat::ImportResult again = dat::ImportDats({ { "fuzz.dat", bytes } }, lines, {});
    // A game the DAT lists twice counts twice as already in the file.
    if (again.database != first.database || again.report.games_written != dat::ImportReport().games_written
        || again.report.already_in_file < written)
        std::abort();
    store.Parse({});
    return 0;
}

// Builds a WHDLoad collection for the scan benchmark and the collection report:
// every archive of the WHDLoad DAT in tests/fixtures/whdload/ as a loose file of
// the DAT's exact size and CRC-32 under the DAT's name, and a program folder
// whose game database is the DAT imported into a new file.
//
//   zarvo_whdload_corpus <corpus folder>
//
// The archives hold forged bytes, not games: the scan identifies a WHDLoad
// archive by the CRC-32 of the whole file and never looks inside, so the work
// per byte is that of a real set of the same sizes (5.1 GB). The tree has the
// four parts the scan benchmark compares the whole tree with, each a folder per
// first letter as the packs lay them out. The output is deterministic.

#include "bench/BenchCorpus.h"
#include "dat/DatDisks.h"
#include "dat/DatFile.h"
#include "dat/ImportDats.h"
#include "tests/support/DiskWithCrc.h"
#include "tests/support/TempFolder.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* WHDLOAD_DAT_FILE = "Commodore - Amiga - WHDLoad (libretro-database 2026-07-03).dat";

/// The packs' folder for an archive: its first letter, "0" for digits and signs.
std::string LetterFolder(const std::string& file_name)
{
    const unsigned char first = file_name.empty() ? '0' : static_cast<unsigned char>(file_name.front());
    return std::isalpha(first) ? std::string(1, static_cast<char>(std::toupper(first))) : "0";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    try {
        const std::string dat_path = std::string(ZARVO_WHDLOAD_DIR) + "/" + WHDLOAD_DAT_FILE;
        const std::string bytes = testing_support::ReadFile(dat_path);
        const std::vector<dat::KnownDisk> archives = dat::KnownDisksOf(dat::DatFile(dat_path, bytes));
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < archives.size(); ++i) {
            const dat::KnownDisk& archive = archives[i];
            if (!archive.size || archive.rom_name.empty())
                throw std::runtime_error("the DAT gives no file name or size for " + archive.name);
            const std::filesystem::path folder
                = corpus / "tree" / ("part" + std::to_string(i % bench::TREE_PARTS)) / LetterFolder(archive.rom_name);
            std::filesystem::create_directories(folder);
            testing_support::WriteFile((folder / archive.rom_name).string(),
                testing_support::DiskWithCrc(archive.crc, static_cast<unsigned>(i), *archive.size));
            total += *archive.size;
        }
        std::filesystem::create_directories(corpus / "app");
        const dat::ImportResult imported = dat::ImportDats({ { WHDLOAD_DAT_FILE, bytes } }, {}, {});
        testing_support::WriteFile((corpus / "app" / "zarvo.dat").string(), imported.database);
        int games = 0;
        for (int written : imported.report.games_written)
            games += written;
        std::printf("%zu archives, %.2f GB, below %s; %d games in %s\n", archives.size(), total / 1e9,
            (corpus / "tree").c_str(), games, (corpus / "app" / "zarvo.dat").c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

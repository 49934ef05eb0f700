#include "dat/ImportDats.h"

#include "data/GameEntry.h"
#include "tests/dat/DatXml.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unordered_set>

namespace {

const std::string TOSEC_DAT
    = ZARVO_TOSEC_DIR "/Commodore Amiga - Games - Public Domain - [ADF] (TOSEC-v2025-01-28).dat";

} // namespace

// The counts were established separately, by a short Python script on ElementTree
// that applies the same grouping and naming rules.
TEST(TosecImportTest, ImportsThePublicDomainGamesDatWithKnownCounts)
{
    const dat::ImportResult result = dat::ImportDats({ { "tosec.dat", testing_support::ReadFile(TOSEC_DAT) } }, {}, {});
    const dat::ImportReport& report = result.report;

    EXPECT_EQ(report.dats_read, 1);
    EXPECT_EQ(report.disks_read, 6107);
    EXPECT_EQ(report.games_written, (std::array<int, 4> { 4975, 210, 48, 8 }));
    EXPECT_TRUE(report.skipped_disks.empty());
    std::array<int, dat::SKIP_REASON_COUNT> skipped {};
    for (const dat::Skipped& game : report.skipped_games)
        ++skipped[static_cast<std::size_t>(game.reason)];
    EXPECT_EQ(skipped[static_cast<std::size_t>(dat::SkipReason::MissingDisk)], 26);
    EXPECT_EQ(skipped[static_cast<std::size_t>(dat::SkipReason::SameDiskTwice)], 81);
    EXPECT_EQ(skipped[static_cast<std::size_t>(dat::SkipReason::MoreThanFourDisks)], 11);
    EXPECT_EQ(report.skipped_games.size(), 26u + 81u + 11u);

    // Every entry is valid, its id unique; games flagged "(AGA)" or "(A1200)" run as AGA.
    int games = 0;
    int aga = 0;
    std::unordered_set<std::string> ids;
    for (const std::string& line : testing_support::StoreLines(result.database)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || line.rfind("ROMS=", 0) == 0)
            continue;
        const std::string entry = line.substr(equals + 1);
        ++games;
        EXPECT_NE(data::DiskCount(entry), 0) << line;
        EXPECT_TRUE(ids.insert(data::PictureId(entry)).second) << line;
        aga += data::ConfigNumber(entry) == "50";
    }
    EXPECT_EQ(games, 5241);
    EXPECT_EQ(aga, 319);
    EXPECT_NE(result.database.find("\r\n[ROMS]\r\nROMS=5241\r\n\r\n"), std::string::npos);

    const dat::ImportResult again = dat::ImportDats(
        { { "tosec.dat", testing_support::ReadFile(TOSEC_DAT) } }, testing_support::StoreLines(result.database), {});
    EXPECT_EQ(again.database, result.database);
    EXPECT_EQ(again.report.already_in_file, 5241);
}

// A DAT lists its games in order, which the import makes use of; the same games in
// another order must give the same file.
TEST(TosecImportTest, GamesInAnotherOrderGiveTheSameFile)
{
    const std::string dat = testing_support::ReadFile(TOSEC_DAT);
    const std::size_t first = dat.find("<game ");
    const std::size_t end = dat.rfind("</game>") + std::string("</game>").size();
    std::vector<std::string> games;
    for (std::size_t at = first; at < end;) {
        const std::size_t next = dat.find("</game>", at) + std::string("</game>").size();
        games.push_back(dat.substr(at, next - at));
        at = dat.find('<', next);
    }
    std::mt19937 random(12345);
    std::shuffle(games.begin(), games.end(), random);
    std::string shuffled = dat.substr(0, first);
    for (const std::string& game : games)
        shuffled += game + "\n";
    shuffled += dat.substr(end);

    const dat::ImportResult in_order = dat::ImportDats({ { "tosec.dat", dat } }, {}, {});
    const dat::ImportResult shuffled_result = dat::ImportDats({ { "shuffled.dat", shuffled } }, {}, {});
    EXPECT_EQ(shuffled_result.report.disks_read, 6107);
    EXPECT_EQ(shuffled_result.database, in_order.database);
}

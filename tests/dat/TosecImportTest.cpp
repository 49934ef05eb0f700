#include "dat/ImportDats.h"

#include "dat/DatFile.h"
#include "dat/GameNames.h"
#include "dat/TitleGroups.h"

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

const std::string NAMING_DAT = ZARVO_TOSEC_DIR "/naming/Commodore Amiga - Games - Naming Cases.dat";

} // namespace

// The counts of sets of equal flags were established separately, by a short Python
// script on ElementTree that applies the same grouping and naming rules; the
// preferred sets added to them (EveryTitleWithAWholeCombinationOfDisksGetsAGame)
// were checked title by title against the disks each title offers.
TEST(TosecImportTest, ImportsThePublicDomainGamesDatWithKnownCounts)
{
    const dat::ImportResult result = dat::ImportDats({ { "tosec.dat", testing_support::ReadFile(TOSEC_DAT) } }, {}, {});
    const dat::ImportReport& report = result.report;

    EXPECT_EQ(report.dats_read, 1);
    EXPECT_EQ(report.disks_read, 6107);
    EXPECT_EQ(report.games_written, (std::array<int, data::MAX_DISKS> { 4975, 249, 62, 18, 6, 2, 0, 2, 0, 1 }));
    EXPECT_TRUE(report.skipped_disks.empty());
    std::array<int, dat::SKIP_REASON_COUNT> skipped {};
    for (const dat::Skipped& game : report.skipped_games)
        ++skipped[static_cast<std::size_t>(game.reason)];
    EXPECT_EQ(skipped[static_cast<std::size_t>(dat::SkipReason::MissingDisk)], 20);
    EXPECT_EQ(skipped[static_cast<std::size_t>(dat::SkipReason::TooManyDisks)], 0);
    EXPECT_EQ(report.skipped_games.size(), 20u);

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
    EXPECT_EQ(games, 5315);
    EXPECT_EQ(aga, 331);
    EXPECT_NE(result.database.find("\r\n[ROMS]\r\nROMS=5315\r\n\r\n"), std::string::npos);

    const dat::ImportResult again = dat::ImportDats(
        { { "tosec.dat", testing_support::ReadFile(TOSEC_DAT) } }, testing_support::StoreLines(result.database), {});
    EXPECT_EQ(again.database, result.database);
    EXPECT_EQ(again.report.already_in_file, 5315);
}

// Every title whose disks 1 .. M (M at most 20) all come in at least one version
// gets a game: 299 titles by title and disk count, 11 of them of 5 to 10 disks
// (each a set of equal flags: one game each), and of the 288 of at most 4 disks
// 229 got one when only sets of equal flags and left-over disks of one version
// each were formed.
TEST(TosecImportTest, EveryTitleWithAWholeCombinationOfDisksGetsAGame)
{
    const std::string bytes = testing_support::ReadFile(TOSEC_DAT);
    const dat::ImportResult result = dat::ImportDats({ { "tosec.dat", bytes } }, {}, {});
    const std::vector<std::string> lines = testing_support::StoreLines(result.database);
    const auto written = [&](const std::string& name) {
        return std::any_of(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(name + "="); });
    };
    int whole = 0;
    for (const dat::TitleGroup& group : dat::GroupTitles(dat::DatFile("tosec.dat", bytes).Games())) {
        bool every_disk = group.disk_count <= dat::MAX_DISKS;
        for (int disk = 1; disk <= group.disk_count; ++disk)
            every_disk = every_disk && group.disks.contains(disk);
        if (!every_disk)
            continue;
        ++whole;
        EXPECT_FALSE(group.skipped) << group.title;
        EXPECT_TRUE(std::any_of(group.sets.begin(), group.sets.end(),
            [&](const dat::DiskSet& set) { return written(dat::DatabaseName(set.name)); }))
            << group.title << " of " << group.disk_count;
    }
    EXPECT_EQ(whole, 299);
}

// Each case of TOSEC's naming, in a DAT made for the tests after its convention.
TEST(TosecImportTest, FormsTheGamesEachCaseOfTosecNamingCallsFor)
{
    const dat::ImportResult result
        = dat::ImportDats({ { "naming.dat", testing_support::ReadFile(NAMING_DAT) } }, {}, {});
    const std::vector<std::string> games = testing_support::GameLinesWithoutPictures(result.database);
    const std::vector<std::string> expected = {
        // A game of one disk keeps its name; the title's preferred set, whose disks
        // share no flag, takes its disk count beside it.
        "Bolt Runner (1995)(Volt)(PD)=0300000105",
        "Bolt Runner (1995)(Volt)(PD) (2 disks)=030000040502030000030502",
        "Bolt Runner (1995)(Volt)(PD)[b]=030000020502030000030502",
        // One title in two disk counts: each named with the flags its disks share.
        "Dark Tower (1994)(Keep)(SW-R)=020000030503020000050503020000060503",
        "Dark Tower (1994)(Keep)(SW-R)[h Moat]=020000010502020000020502",
        // Alternates in order, the unflagged disk before them, fixed before a bad dump.
        "Glass Maze (1995)(Prism)(AGA)=C10000025003C10000055003C10000065003",
        // Five disks: a game like any other.
        "Long Haul (1996)(Freight)=E10000010505E10000020505E10000030505E10000040505E10000050505",
        // Verified before cracked; of two changed copies the first; a bad dump last.
        "Mole Miner (1993)(Deepsoft)=B10000020502B10000040502",
        // "[TP1#4]" on every version of disk 1 tells none apart.
        "Orbit Patrol (1991-12-28)(Nebula)=A10000010502A10000040502",
        // A compilation flag on one disk.
        "Pixel Pals (1992)(Cubic)=F10000010502F10000020502",
        // Bad dumps only: the set of equal flags, which is also the one preferred.
        "Rust Bucket (1990)(Scrapyard)(PD)[b]=D10000010502D10000030502",
        // A set of equal flags, and the preferred versions beside it.
        "Sky Rider (1994)(Wings)=010000010502010000040502",
        "Sky Rider (1994)(Wings)[a]=010000010502010000020502",
    };
    EXPECT_EQ(games, expected);
    std::vector<std::string> skipped;
    for (const dat::Skipped& game : result.report.skipped_games)
        skipped.push_back(game.name + ": " + dat::SkipReasonText(game.reason));
    EXPECT_EQ(skipped, (std::vector<std::string> { "Half Moon (1993)(Crater): a disk of the set is missing" }));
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

/*
 * Walks four multi-disk titles from a DAT to the emulator configuration within TestForm's
 * in-memory file system. The fixture writes the DAT, a game database imported from it by
 * dat::ImportDats, a kick13.rom file and a ziptmp folder. The test places loose and zipped disks,
 * runs the scan, and checks the collection and the listed games. It launches two games to read the
 * configuration written, then runs the report command over the same folder. AddLoose and Launch
 * hide the setup and capture steps.
 */
#include "importer/ReportCommand.h"

#include "dat/ImportDats.h"
#include "data/CrcText.h"
#include "data/GameEntry.h"
#include "launcher/ConfigTemplate.h"
#include "tests/dat/DatXml.h"
#include "tests/support/DiskWithCrc.h"
#include "tests/support/TestForm.h"
#include "window/LaunchDriver.h"
#include "window/ScanDriver.h"

#include <gtest/gtest.h>

#include <sstream>

using testing_support::TestForm;
using Texts = std::vector<std::string>;

namespace {

const std::string APP_DIR = TestForm::MEMORY_APP_DIR;
const std::string TREE = "/collection/";
const std::string DAT_PATH = "/dats/sets.dat";

/// A title of a DAT: its disks "<title> (Disk k of n)" have the CRCs first_crc + k.
struct Title {
    std::string name;
    int disks;
    std::uint32_t first_crc;

    std::string DiskName(int disk) const
    {
        return name + " (Disk " + std::to_string(disk) + " of " + std::to_string(disks) + ")";
    }
    // For example, disk 1 of EPIC has the CRC 0x5A000001.
    std::uint32_t Crc(int disk) const { return first_crc + static_cast<std::uint32_t>(disk); }
};

const Title EPIC { "Epic Quest (1994)(Studio)", 5, 0x5A000000 };
const Title TENFOLD { "Tenfold (1995)(Studio)", 10, 0x1A000000 };
const Title TWENTY { "Twenty Tales (1996)(Studio)", 20, 0x2A000000 };
const Title GAPPED { "Gapped (1993)(Studio)", 6, 0x6A000000 }; // disk 6 is never found

// List pages use the same numbering as SectionIndex, with A as 1: E is 5, G is 7 and T is 20.
constexpr int PAGE_E = 5;
constexpr int PAGE_G = 7;
constexpr int PAGE_T = 20;

class LargeSetsRoundTripTest : public ::testing::Test {
protected:
    LargeSetsRoundTripTest()
    {
        std::vector<testing_support::DatGame> games;
        for (const Title* title : { &EPIC, &TENFOLD, &TWENTY, &GAPPED }) {
            for (int disk = 1; disk <= title->disks; ++disk)
                games.push_back({ title->DiskName(disk), data::CrcText(title->Crc(disk)) });
        }
        dat = testing_support::DatXml(games);
        test.memory_files.AddFile(DAT_PATH, dat);
        // The database comes from the same DAT text, so every disk CRC in it matches the disks
        // placed below.
        test.memory_files.AddFile(
            APP_DIR + data::GAME_DATABASE_FILE, dat::ImportDats({ { "sets.dat", dat } }, {}, {}).database);
        test.memory_files.AddFile(APP_DIR + "kick13.rom", "rom");
        // An empty file makes the ziptmp folder exist, and extracted disks are written there.
        test.memory_files.AddFile(APP_DIR + "ziptmp/.keep", "");
    }

    void AddLoose(const std::string& path, const Title& title, int disk)
    {
        // Incrementing the seed gives each 4096-byte image different content, yet each has the CRC
        // of its disk.
        test.memory_files.AddFile(path, testing_support::DiskWithCrc(title.Crc(disk), ++seed, 4096));
    }

    /// Launches the game on row `row` of `page`; returns the configuration's lines.
    Texts Launch(int page, int row, const std::string& section)
    {
        std::string config;
        // The configuration is captured when the shell is asked to open it.
        test.shell.on_open_file = [&](const std::string& path) { config = test.memory_files.Content(path); };
        test.lists[page].Select(row);
        window::LaunchSelectedGame(test.form, section, test.lists[page], test.statuses[page]);
        Texts lines;
        std::istringstream in(config);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(0, line.size() - 1));
        return lines;
    }

    TestForm test;
    std::string dat;
    unsigned seed = 0;
};

} // namespace

// A DAT with sets of 5, 10 and 20 disks, imported, scanned from loose and zipped
// disks, listed, started and reported, as a user goes through them.
TEST_F(LargeSetsRoundTripTest, GamesOfFiveTenAndTwentyDisksGoFromTheDatToTheEmulator)
{
    // EPIC is all loose. TENFOLD has nine loose disks and the tenth in a zip. TWENTY is entirely
    // in one zip. GAPPED lacks disk 6.
    for (int disk = 1; disk <= EPIC.disks; ++disk)
        AddLoose(TREE + "epic/" + std::to_string(disk) + ".adf", EPIC, disk);
    for (int disk = 1; disk < TENFOLD.disks; ++disk)
        AddLoose(TREE + "tenfold/" + std::to_string(disk) + ".adf", TENFOLD, disk);
    const std::string tenfold_zip = TREE + "tenfold/last.zip";
    test.memory_files.AddFile(tenfold_zip, "zip");
    test.zip.directories[tenfold_zip].entries.push_back({ TENFOLD.Crc(10), "10.adf" });
    const std::string twenty_zip = TREE + "twenty.zip";
    test.memory_files.AddFile(twenty_zip, "zip");
    for (int disk = 1; disk <= TWENTY.disks; ++disk)
        test.zip.directories[twenty_zip].entries.push_back({ TWENTY.Crc(disk), "t/" + std::to_string(disk) + ".adf" });
    for (int disk = 1; disk < GAPPED.disks; ++disk)
        AddLoose(TREE + "gapped/" + std::to_string(disk) + ".adf", GAPPED, disk);

    // The stores are opened, the database lines are loaded and the template is built before the
    // scan. The folder dialog is answered with TREE.
    test.OpenStores();
    test.form.state.game_db->ListAllLines(test.form.state.boxcrc);
    launcher::BuildConfigTemplate(test.form.state.memo1, test.form.state.memo2);
    test.dialogs.folder_answers.push_back(TREE);
    window::Button1Click(test.form);

    // Every disk recorded under its key; each whole game listed once and ticked.
    const data::IniStore& collection = *test.form.state.collection;
    // A zipped disk is recorded as "entry*archive", and a loose disk by its path.
    EXPECT_EQ(collection.ReadValue("T", TWENTY.name + "20", ""), "20.adf*" + twenty_zip);
    EXPECT_EQ(collection.ReadValue("T", TENFOLD.name + "10", ""), "10.adf*" + tenfold_zip);
    EXPECT_EQ(collection.ReadValue("E", EPIC.name + "5", ""), TREE + "epic/5.adf");
    // Section T holds 10 TENFOLD keys plus 20 TWENTY keys.
    EXPECT_EQ(collection.ListKeys("T").size(), 30u);
    EXPECT_EQ(test.ListTexts(PAGE_E), Texts { "[x] " + EPIC.name });
    EXPECT_EQ(test.ListTexts(PAGE_T), (Texts { "[x] " + TENFOLD.name, "[x] " + TWENTY.name }));
    EXPECT_EQ(test.ListTexts(PAGE_G), Texts {}) << "a game whose last disk is missing is not listed";

    // Four disks in the drives, every disk in the swap list behind the template.
    const Texts twenty = Launch(PAGE_T, 1, "T");
    ASSERT_EQ(twenty.size(), 91u + 20u);
    for (int drive = 0; drive < 4; ++drive)
        EXPECT_EQ(twenty[static_cast<std::size_t>(30 + drive)],
            "floppy" + std::to_string(drive) + "=" + APP_DIR + "ziptmp/" + std::to_string(drive + 1) + ".adf");
    EXPECT_EQ(twenty[34], "nr_floppies=4");
    for (int disk = 1; disk <= 20; ++disk)
        EXPECT_EQ(twenty[static_cast<std::size_t>(90 + disk)],
            "diskimage" + std::to_string(disk - 1) + "=" + APP_DIR + "ziptmp/" + std::to_string(disk) + ".adf");
    // Each of the 20 zipped disks is extracted once, in disk order.
    EXPECT_EQ(test.zip.extractions.size(), 20u);
    for (std::size_t i = 0; i < test.zip.extractions.size(); ++i)
        EXPECT_EQ(test.zip.extractions[i].crc32, TWENTY.Crc(static_cast<int>(i) + 1));

    const Texts epic = Launch(PAGE_E, 0, "E");
    ASSERT_EQ(epic.size(), 91u + 5u);
    // Loose disks are used where they lie, with no extraction into ziptmp.
    EXPECT_EQ(epic[30], "floppy0=" + TREE + "epic/1.adf");
    EXPECT_EQ(epic[95], "diskimage4=" + TREE + "epic/5.adf");

    // The report counts them as the scan recorded them.
    std::ostringstream text;
    std::ostringstream err;
    ASSERT_EQ(importer::RunReportCommand({ "report", "--dat", DAT_PATH, "--complete", TREE }, APP_DIR,
                  test.memory_files, test.zip, text, err, 0),
        0);
    EXPECT_EQ(err.str(), "");
    const std::string report = text.str();
    // EPIC, TENFOLD and TWENTY are complete. GAPPED is incomplete with disk 6 named as missing.
    EXPECT_NE(report.find("Complete games: 3\n"), std::string::npos) << report;
    EXPECT_NE(report.find("    disk 20: t/20.adf in " + twenty_zip + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Incomplete games: 1\n  " + GAPPED.name + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("    disk 6 missing: " + GAPPED.DiskName(6) + " ["), std::string::npos) << report;
    EXPECT_NE(report.find("Disks of no game in the database: 0\n"), std::string::npos) << report;
}

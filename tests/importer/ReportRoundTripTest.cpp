/*
 * Checks the report against the scan on a full DAT read from disk. The fixture imports that DAT
 * into an in-memory game database. The test then builds a collection of loose images and zip
 * listings whose CRCs come from the DAT, runs the scan through the window code, and runs the
 * report twice. It rebuilds the report model from the scan cache and compares it game by game with
 * what the scan recorded in the collection. It also checks that nothing under the application
 * folder or the tree changed, and validates the fixdat against the DTD with an external validator.
 */
#include "importer/ReportCommand.h"

#include "dat/CollectionFolder.h"
#include "dat/CollectionReport.h"
#include "dat/DatDisks.h"
#include "dat/DatFile.h"
#include "dat/ImportDats.h"
#include "data/GameEntry.h"
#include "data/SectionLetter.h"
#include "scanner/ScanCache.h"
#include "window/ScanDriver.h"
#include "tests/support/DiskWithCrc.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

using testing_support::TestForm;
using Texts = std::vector<std::string>;

namespace {

// The DAT's folder is named at build time, and the tests read that file itself.
const std::string TOSEC_DAT
    = ZARVO_TOSEC_DIR "/Commodore Amiga - Games - Public Domain - [ADF] (TOSEC-v2025-01-28).dat";
// The in-memory application folder, where the database and the scan cache are kept.
const std::string APP_DIR = TestForm::MEMORY_APP_DIR;
const std::string TREE = "/collection/";
const std::string DAT_PATH = "/dats/pd.dat";
/// 2026-12-18 00:30:05 UTC.
constexpr std::int64_t NOW_NS = 1'797'553'805'000'000'000;

// Exact disk names from the DAT. CrcOf throws if one does not match.
const std::string ACROSS_1 = "1 Across 2 Down (1990-12)(Amiganuts United)(LW)(Disk 1 of 2)[AMOS]";
const std::string ACROSS_2 = "1 Across 2 Down (1990-12)(Amiganuts United)(LW)(Disk 2 of 2)[AMOS]";
const std::string OXO = "0X0 (1998)(Shad-Art)(PD)[h SB-Soft]";
const std::string AERO_1 = "Aero-Die-Namik (1994)(Jester's Tear - F1 Licenceware)(LW)(Disk 1 of 2)[AMOS]";
const std::string AERO_2 = "Aero-Die-Namik (1994)(Jester's Tear - F1 Licenceware)(LW)(Disk 2 of 2)[bootable][docs]";
const std::string IMPERIUM_1 = "Imperium Terranum v1.2 (19xx)(Pfeiffer, M.)(AGA)(de)(Disk 1 of 5)";
const std::string IMPERIUM_2 = "Imperium Terranum v1.2 (19xx)(Pfeiffer, M.)(AGA)(de)(Disk 2 of 5)";
const std::string DODGY_1 = "Dodgy Game, The (demo-playable) (1995)(Nhoj - F1 Licenceware)(LW)(Disk 1 of 2)[GRAC]";
const std::string HAGQVIST_1
    = "1497 - Five Years After v1.00 (1998-01-14)(Hagqvist, Jan)(SW)(Disk 1 of 2)[h HF][KS2.0]";

/// Every file below `folder` with its content, to see that nothing was written.
std::map<std::string, std::string> FilesBelow(platform::memory::MemoryFileSystem& files, const std::string& folder)
{
    // Recurses into each subfolder and keys each file by its full path, so two snapshots compare
    // with ==.
    std::map<std::string, std::string> found;
    for (const platform::FolderEntry& entry : files.ListFolder(folder)) {
        if (entry.is_folder) {
            found.merge(FilesBelow(files, folder + entry.name + "/"));
        } else {
            found[folder + entry.name] = files.Content(folder + entry.name);
        }
    }
    return found;
}

class ReportRoundTripTest : public ::testing::Test {
protected:
    // known is built from dat_bytes, which is declared before it, so it is filled before known
    // reads it.
    ReportRoundTripTest()
        : dat_bytes(testing_support::ReadFile(TOSEC_DAT))
        , known(dat::KnownDisksOf(dat::DatFile(TOSEC_DAT, dat_bytes)))
    {
        // The DAT goes where --dat points, and the database imported from it goes into the
        // application folder.
        test.memory_files.AddFile(DAT_PATH, dat_bytes);
        test.memory_files.AddFile(
            APP_DIR + data::GAME_DATABASE_FILE, dat::ImportDats({ { "pd.dat", dat_bytes } }, {}, {}).database);
    }

    // Finds a disk by exact DAT name. An unknown name throws, so a misspelt constant stops the
    // test at once.
    std::uint32_t CrcOf(const std::string& dat_name) const
    {
        const auto disk
            = std::find_if(known.begin(), known.end(), [&](const dat::KnownDisk& d) { return d.name == dat_name; });
        if (disk == known.end())
            throw std::logic_error("the DAT has no disk " + dat_name);
        return disk->crc;
    }

    void AddLoose(const std::string& path, const std::string& dat_name)
    {
        // Each call takes a new seed, so loose copies sharing a CRC are still separate files.
        test.memory_files.AddFile(path, testing_support::DiskWithCrc(CrcOf(dat_name), ++seed));
    }

    /// An archive whose directory lists `entries` (bare names and DAT names), and
    /// then `damage` when it is not empty.
    void AddArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
        const std::string& damage = {})
    {
        test.memory_files.AddFile(path, "zip");
        platform::ZipDirectory& directory = test.zip.directories[path];
        for (const auto& [entry, dat_name] : entries)
            directory.entries.push_back({ CrcOf(dat_name), "disks\\" + entry });
        directory.error = damage;
    }

    // Builds report --dat DAT, then the options, then the tree last, and requires that nothing is
    // written to the error stream.
    int Report(const Texts& options, std::string& out)
    {
        Texts args { "report", "--dat", DAT_PATH };
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(TREE);
        std::ostringstream text;
        std::ostringstream err;
        // NOW_NS is passed as the current time. The fixdat header's version and date, checked
        // below, come from it.
        const int status = importer::RunReportCommand(args, APP_DIR, test.memory_files, test.zip, text, err, NOW_NS);
        EXPECT_EQ(err.str(), "");
        out = text.str();
        return status;
    }

    // The in-memory application. Its files and zip reader serve both the scan and the report.
    TestForm test;
    std::string dat_bytes;
    // Every disk the DAT lists, with its name and CRC.
    std::vector<dat::KnownDisk> known;
    // The counter behind AddLoose.
    unsigned seed = 0;
};

} // namespace

// What a user does: import the DAT, scan, then ask what the collection holds. The
// report must say of every game of the database what the scan recorded.
TEST_F(ReportRoundTripTest, ReportAgreesWithTheScanOnEveryGame)
{
    // Across is whole. Imperium has disks 1 and 2 of 5, one loose and one in a zip. OXO is in
    // three places. Aero and Dodgy have only disk 1.
    AddLoose(TREE + "across/1.adf", ACROSS_1);
    AddLoose(TREE + "across/2.adf", ACROSS_2);
    AddLoose(TREE + "oxo.adf", OXO);
    AddLoose(TREE + "copies/oxo again.adf", OXO);
    AddLoose(TREE + "aero 1.adf", AERO_1);
    AddLoose(TREE + "imperium/1.adf", IMPERIUM_1);
    AddArchive(TREE + "imperium/2.zip", { { "disk2.adf", IMPERIUM_2 } });
    AddArchive(TREE + "more.zip", { { "oxo.adf", OXO } });
    AddLoose(TREE + "dodgy.adf", DODGY_1);
    // The broken archive's listing carries an error, so the archive is expected among the
    // unreadable files.
    AddArchive(TREE + "broken.zip", { { "1497.adf", HAGQVIST_1 } }, "Cannot read the zip archive: damaged");
    test.memory_files.AddFile(TREE + "mystery.adf", "not a disk any DAT knows");
    test.memory_files.AddFile(TREE + "odd\x01name.adf", "nor this");

    // Opens the stores and fills boxcrc from the database before the scan button is clicked.
    test.OpenStores();
    test.form.state.game_db->ListAllLines(test.form.state.boxcrc);
    // Answers the folder dialog with the tree. The click runs the scan, which must leave a scan
    // cache in the application folder.
    test.dialogs.folder_answers.push_back(TREE);
    window::Button1Click(test.form);
    ASSERT_TRUE(test.memory_files.IsFile(APP_DIR + scanner::SCAN_CACHE_FILE));

    // A file that turned unreadable since the scan: listed, and the rest goes on.
    test.memory_files.AddFile(TREE + "zz/unreadable.adf", "gone bad");
    // Marked unreadable after the scan, so the cache does not hold this file.
    test.memory_files.unreadable.insert(TREE + "zz/unreadable.adf");

    test.memory_files.AddFolder("/out");
    // Snapshots taken before both runs. Equal maps afterwards show the report wrote nothing in
    // either place.
    const auto app_before = FilesBelow(test.memory_files, APP_DIR);
    const auto tree_before = FilesBelow(test.memory_files, TREE);
    std::string text;
    // Only this run writes the fixdat, into /out, which lies outside both snapshots.
    ASSERT_EQ(Report({ "--missing-dat", "/out/missing.dat" }, text), 0);
    std::string csv;
    ASSERT_EQ(Report({ "--csv" }, csv), 0);
    EXPECT_EQ(FilesBelow(test.memory_files, APP_DIR), app_before);
    EXPECT_EQ(FilesBelow(test.memory_files, TREE), tree_before);

    // The model behind the text, read the same way.
    scanner::ScanCache cache = scanner::LoadScanCache(test.memory_files, APP_DIR + scanner::SCAN_CACHE_FILE);
    const dat::CollectionFolder folder = dat::ReadCollectionFolder(test.memory_files, test.zip, &cache, TREE);
    Texts lines;
    test.form.state.game_db->ListAllLines(lines);
    const dat::CollectionReport report = dat::MakeCollectionReport(lines, known, folder);

    // Indexes complete and incomplete games by name, pointing into report.
    std::map<std::string, const dat::ReportGame*> reported;
    for (const auto* games : { &report.complete, &report.incomplete }) {
        for (const dat::ReportGame& game : *games)
            reported[game.name] = &game;
    }
    int complete = 0;
    int incomplete = 0;
    // Each line is name=value. A line without = gives 0 disks, and any game with no disks is
    // skipped.
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        const int disks = equals == std::string::npos ? 0 : data::DiskCount(line.substr(equals + 1));
        if (disks == 0)
            continue;
        const std::string name = line.substr(0, equals);
        SCOPED_TRACE(name);
        Texts recorded;
        // A one-disk game is recorded under its own name, and a larger set under DiskKey for each
        // disk, within the section of the name's letter.
        for (int disk = 1; disk <= disks; ++disk)
            recorded.push_back(test.form.state.collection->ReadValue(
                data::SectionLetter(name), disks == 1 ? name : data::DiskKey(name, disk), ""));
        const auto found = std::count_if(recorded.begin(), recorded.end(), [](auto& r) { return !r.empty(); });
        const auto game = reported.find(name);
        // A game the scan recorded nothing of must not be reported at all.
        if (found == 0) {
            EXPECT_EQ(game, reported.end());
            continue;
        }
        ASSERT_NE(game, reported.end());
        // A game is complete exactly when every one of its disks was recorded.
        const bool whole = found == disks;
        (whole ? complete : incomplete) += 1;
        EXPECT_EQ(std::any_of(report.complete.begin(), report.complete.end(),
                      [&](const dat::ReportGame& g) { return g.name == name; }),
            whole);
        // Disk numbers are 1-based. A disk not found must have an empty recorded value.
        for (const dat::ReportDisk& disk : game->second->disks)
            EXPECT_EQ(disk.found ? disk.found->Location() : "", recorded[static_cast<std::size_t>(disk.number - 1)]);
    }
    EXPECT_EQ(report.complete.size(), static_cast<std::size_t>(complete));
    EXPECT_EQ(report.incomplete.size(), static_cast<std::size_t>(incomplete));
    // At least two of each are required, so both lists are really compared.
    EXPECT_GE(complete, 2);
    EXPECT_GE(incomplete, 2);

    // The other kinds, as the text shows them.
    EXPECT_NE(
        text.find("  Imperium Terranum v1.2 (19xx)(Pfeiffer, M.)(AGA)(de)\n    disk 1 found:   " + IMPERIUM_1 + " ["),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("\n    disk 5 missing: Imperium Terranum v1.2 (19xx)(Pfeiffer, M.)(AGA)(de)(Disk 5 of 5) ["),
        std::string::npos);
    EXPECT_NE(text.find("  " + DODGY_1 + " ["), std::string::npos) << text;
    EXPECT_NE(text.find("]: a disk of the set is missing\n    " + TREE + "dodgy.adf\n"), std::string::npos);
    EXPECT_NE(text.find("Unknown files: 2\n  " + TREE + "mystery.adf ["), std::string::npos);
    EXPECT_NE(text.find("  " + TREE + "odd\\x01name.adf ["), std::string::npos);
    EXPECT_NE(text.find("  " + OXO + " ["), std::string::npos);
    // Three copies: the loose files in path order, then the archive entry with its disks/ prefix.
    EXPECT_NE(text.find("], 3 copies\n    " + TREE + "copies/oxo again.adf\n    " + TREE
                  + "oxo.adf\n    disks/oxo.adf in " + TREE + "more.zip\n"),
        std::string::npos)
        << text;
    // Two unreadable files: the one marked after the scan, and the damaged archive.
    EXPECT_NE(text.find("Unreadable files: 2\n  " + TREE + "zz/unreadable.adf: "), std::string::npos) << text;
    EXPECT_NE(text.find("\n  " + TREE + "broken.zip: Cannot read the zip archive: damaged\n"), std::string::npos);
    EXPECT_NE(text.find("    disk 2 missing: " + AERO_2 + " ["), std::string::npos);
    EXPECT_NE(csv.find("\r\nincomplete,"), std::string::npos);
    EXPECT_NE(csv.find("\r\nunreadable,,,,," + TREE + "broken.zip,,Cannot read the zip archive: damaged\r\n"),
        std::string::npos);

    // The missing disks, as a DAT that the program reads back and that a
    // collection manager checking the DTD it declares accepts.
    const std::string missing = test.memory_files.Content("/out/missing.dat");
    const testing_support::TempFolder real;
    testing_support::WriteFile(real.Path() + "missing.dat", missing);
    // Validates against the DTD path named at build time, with no network access. The errors are
    // kept for the failure message.
    const std::string validate = "xmllint --noout --nonet --dtdvalid '" ZARVO_LOGIQX_DTD "' '" + real.Path()
        + "missing.dat' 2>" + real.Path() + "errors.txt";
    EXPECT_EQ(std::system(validate.c_str()), 0) << testing_support::ReadFile(real.Path() + "errors.txt") << missing;
    // The header names the fixdat after the DAT without its parenthesised suffix, takes the
    // version and date from NOW_NS, and gives the program as author.
    EXPECT_NE(missing.find("\t<header>\n\t\t<name>Commodore Amiga - Games - Public Domain - [ADF] fixdat</name>\n"
                           "\t\t<description>Commodore Amiga - Games - Public Domain - [ADF] fixdat</description>\n"
                           "\t\t<version>20261218-003005</version>\n\t\t<date>2026-12-18</date>\n"
                           "\t\t<author>zarvo-dat</author>\n\t</header>\n"),
        std::string::npos)
        << missing;
    // Every rom as the DAT gives it: name, size, CRC-32, MD5 and SHA-1.
    EXPECT_NE(missing.find("\t\t<rom name=\"" + AERO_2 + ".adf\" size=\"901120\" crc=\""), std::string::npos)
        << missing;
    const std::size_t aero_rom = dat_bytes.find("<rom name=\"" + AERO_2 + ".adf\"");
    ASSERT_NE(aero_rom, std::string::npos);
    // Cuts the rom element for Aero disk 2 from the DAT, up to and including its closing />, and
    // expects it verbatim in the fixdat.
    const std::string dat_rom = dat_bytes.substr(aero_rom, dat_bytes.find("/>", aero_rom) + 2 - aero_rom);
    EXPECT_NE(missing.find(dat_rom), std::string::npos) << dat_rom << "\n" << missing;
    Texts missing_names;
    // Reads the fixdat back as a DAT. Each disk's CRC must match the source DAT's CRC for that
    // name.
    for (const dat::KnownDisk& disk : dat::KnownDisksOf(dat::DatFile("missing.dat", missing))) {
        missing_names.push_back(disk.name);
        EXPECT_EQ(disk.crc, CrcOf(disk.name));
    }
    // The fixdat holds one rom per missing disk, and Aero's second disk is among them.
    EXPECT_EQ(missing_names.size(), report.MissingDisks());
    EXPECT_NE(std::find(missing_names.begin(), missing_names.end(), AERO_2), missing_names.end());
}

/*
 * Runs the report command against an in-memory file system and zip reader, and checks its exit
 * status, its output and its error text. Each test adds only the files it needs, sometimes a DAT
 * or a game database under /zarvo/. It then calls Run and compares the whole output, or searches
 * it for exact fragments. An archive needs both a placeholder file and a listing in the zip
 * reader, kept under the same path. The expected status is 2 for a bad command line, 1 when the
 * folder or a DAT cannot be read, and 0 when a report is written.
 */
#include "importer/ReportCommand.h"

#include "dat/ImportDats.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryZipReader.h"
#include "tests/dat/DatXml.h"
#include "tests/support/DiskWithCrc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

// Holds what one run leaves behind: the exit status and everything it wrote to each stream. They
// are kept as strings so tests can compare them whole or search them.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Each test gets a fresh fixture, so files and archive listings never carry over from one test to
// the next.
class ReportCommandTest : public ::testing::Test {
protected:
    // /zarvo receives the game database when a test imports one. /disks starts empty, which lets
    // tests expect exact counts such as 1 unknown file.
    ReportCommandTest()
    {
        files.AddFolder("/zarvo");
        files.AddFolder("/disks");
    }

    // Calls the command with /zarvo/ as its application folder and a time of 0, and collects both
    // streams into strings.
    Outcome Run(const std::vector<std::string>& args)
    {
        std::ostringstream out;
        std::ostringstream err;
        const int status = importer::RunReportCommand(args, "/zarvo/", files, zip, out, err, 0);
        return { status, out.str(), err.str() };
    }

    // Every run reads from these files and --missing-dat writes into them, so a test can read a
    // fixdat back with Content.
    platform::memory::MemoryFileSystem files;
    // Built over files. A test lists an archive's entries in directories under the same path as
    // the placeholder file it adds.
    platform::memory::MemoryZipReader zip { files };
};

} // namespace

TEST_F(ReportCommandTest, RefusesAWrongCommandLine)
{
    // Holds one bad command line, a label for failure output, and the problem text expected
    // between the program name and the usage line.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* problem;
    };
    // --dat as the last word lacks its value. An unknown option is refused even when it comes
    // before the folder.
    const Case cases[] = {
        { "no folder", { "report", "--csv" }, "no folder given" },
        { "two folders", { "report", "/disks", "/more" }, "more than one folder given" },
        { "DAT without a value", { "report", "/disks", "--dat" }, "--dat needs a value" },
        { "unknown option", { "report", "--verbose", "/disks" }, "unknown option --verbose" },
    };
    for (const Case& c : cases) {
        // All cases share one set of assertions, so the trace names the case that failed.
        SCOPED_TRACE(c.name);
        const Outcome outcome = Run(c.args);
        // Status 2 marks command-line errors, kept apart from the status 1 of read failures in the
        // next test.
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err,
            std::string("zarvo-dat: ") + c.problem
                + "\nusage: zarvo-dat report [--dat DAT]... [--csv] [--complete] [--missing-dat FILE] FOLDER\n");
        EXPECT_EQ(outcome.out, "");
    }
}

TEST_F(ReportCommandTest, FailsOnAMissingFolderOrABadDatAndWritesNothing)
{
    // The unclosed game element makes this DAT malformed. The same path also serves as a plain
    // file given where a folder belongs.
    files.AddFile("/bad.dat", "<datafile><game name=\"x\"></datafile>");
    // Every case asks for a fixdat in /out, which must stay empty when the run fails.
    files.AddFolder("/out");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* error;
    };
    // A case with a null error is checked only by the start of its message.
    const Case cases[] = {
        { "missing folder", { "report", "--missing-dat", "/out/m.dat", "/nowhere" },
            "zarvo-dat: Cannot read the folder \"/nowhere\": No such file or directory\n" },
        { "a file for a folder", { "report", "--missing-dat", "/out/m.dat", "/bad.dat" },
            "zarvo-dat: Cannot read the folder \"/bad.dat\": Not a directory\n" },
        { "missing DAT", { "report", "--dat", "/none.dat", "--missing-dat", "/out/m.dat", "/disks" },
            "zarvo-dat: Cannot read \"/none.dat\": No such file or directory\n" },
        { "malformed DAT", { "report", "--dat", "/bad.dat", "--missing-dat", "/out/m.dat", "/disks" }, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.status, 1);
        // The malformed DAT's message is matched only by its start, the program name and the DAT
        // path. rfind from position 0 can match only at the very start.
        if (c.error != nullptr)
            EXPECT_EQ(outcome.err, c.error);
        else
            EXPECT_EQ(outcome.err.rfind("zarvo-dat: /bad.dat", 0), 0u) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        // An empty /out shows the failure is found before the fixdat is created.
        EXPECT_TRUE(files.ListFolder("/out").empty());
    }
}

// Control bytes in names are shown escaped in the text and in the table, and a
// table field with a comma or a quote is quoted.
TEST_F(ReportCommandTest, EscapesControlBytesAndQuotesTableFields)
{
    // One name holds a tab, a comma and quotes. With no DAT and no database, it is expected as an
    // unknown file.
    files.AddFile("/disks/tab\there, \"quoted\".adf", "unknown bytes");
    const Outcome text = Run({ "report", "/disks" });
    ASSERT_EQ(text.status, 0) << text.err;
    // In the text, the tab is written as a backslash and t, while the comma and quotes stay as
    // they are.
    EXPECT_NE(text.out.find("Unknown files: 1\n  /disks/tab\\there, \"quoted\".adf ["), std::string::npos) << text.out;
    // rfind from 0 requires the output to start with the summary, which reads 1 disk from the 1
    // file.
    EXPECT_EQ(text.out.rfind("Summary: 0 complete games, 0 incomplete games (0 disks missing), 0 disks of no game, "
                             "1 unknown file, 0 disks found more than once, 0 unreadable files; 1 disk read from 1 "
                             "file\n",
                  0),
        0u);

    const Outcome csv = Run({ "report", "--csv", "/disks" });
    ASSERT_EQ(csv.status, 0) << csv.err;
    // An unknown row leaves the game columns empty, and every row ends in CR LF.
    EXPECT_NE(csv.out.find("\r\nunknown,,,,"), std::string::npos) << csv.out;
    // The path field has a comma and quotes, so it is wrapped in quotes with each inner quote
    // doubled. The tab is escaped as in the text.
    EXPECT_NE(csv.out.find(",\"/disks/tab\\there, \"\"quoted\"\".adf\",,\r\n"), std::string::npos) << csv.out;
}

// A DAT in clrmamepro's text format is read as an XML one is: the WHDLoad archive
// that a zip holds completes its game by the archive's CRC (in lower case in the
// DAT), and a malformed DAT is refused with its line.
TEST_F(ReportCommandTest, ReadsClrMameProDatsOfWhdloadArchives)
{
    // Each game has one rom with a size and a CRC. Beta's CRC is written in upper case.
    const std::string whdload = "clrmamepro ( name \"WHDLoad\" )\n"
                                "game ( name \"Alpha (Europe)\" rom ( name \"Alpha_v1.0.lha\" size 9 crc 0000aa01 ) )\n"
                                "game ( name \"Beta (Europe)\" rom ( name \"Beta_v1.0.lha\" size 9 crc 0000BB02 ) )\n";
    files.AddFile("/whdload.dat", whdload);
    // The same text is imported into the game database, which is placed at /zarvo/zarvo.dat.
    files.AddFile("/zarvo/zarvo.dat", dat::ImportDats({ { "whdload.dat", whdload } }, {}, {}).database);
    files.AddFile("/disks/packs.zip", "zip");
    // Only Alpha's archive is listed in the zip, found by the number the DAT gives in lower case.
    zip.directories["/disks/packs.zip"].entries.push_back({ 0x0000AA01, "Alpha_v1.0.lha" });

    const Outcome outcome = Run({ "report", "--csv", "--dat", "/whdload.dat", "/disks" });
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // After the status come the game, the disk number, the disk's DAT name, the CRC in upper case,
    // the file holding the disk, and the entry inside that file.
    EXPECT_NE(outcome.out.find("\ncomplete,Alpha (Europe),1,Alpha (Europe),0000AA01,/disks/packs.zip,Alpha_v1.0.lha,"),
        std::string::npos)
        << outcome.out;

    files.AddFile("/broken.dat", "clrmamepro ( name \"WHDLoad\" )\ngame (\n\tname \"Alpha\n)\n");
    const Outcome broken = Run({ "report", "--dat", "/broken.dat", "/disks" });
    EXPECT_EQ(broken.status, 1);
    // A DAT that cannot be parsed stops the run with status 1 and a message giving the DAT path
    // and the line.
    EXPECT_EQ(broken.err, "zarvo-dat: /broken.dat: line 3: a quoted text is not closed before the end of its line\n");
}

// A field that a spreadsheet would run as a formula reaches it as text; C1
// controls, which a terminal obeys as it obeys ESC, reach neither as they are.
TEST_F(ReportCommandTest, NeutralisesFormulasAndC1Controls)
{
    // Both game names start with a character a spreadsheet takes as the start of a formula. No
    // database is imported, so both disks are expected as disks of no game.
    files.AddFile("/dats/odd.dat",
        testing_support::DatXml({ { "@SUM(1+1) (1990)", "0000ABCD" }, { "-2+3 (1990)", "0000ABCE" } }));
    // Each disk gets the CRC of one DAT game and its own seed.
    files.AddFile("/disks/sum.adf", testing_support::DiskWithCrc(0x0000ABCD, 1));
    files.AddFile("/disks/minus.adf", testing_support::DiskWithCrc(0x0000ABCE, 2));
    // Raw bytes from 0x80 up sit inside this name. The literal is split so the hex digits 3 and 1
    // after \x9B are not read into the escape.
    files.AddFile("/disks/c1 \xC2\x9B"
                  "31m \x9B"
                  "32m.adf",
        "unknown bytes");
    files.AddFile("/disks/games.zip", "zip");
    // These entries are named like formulas and have CRCs no DAT lists, so both are unknown.
    zip.directories["/disks/games.zip"].entries.push_back({ 0x12345678, "=HYPERLINK(\"http://x\")" });
    zip.directories["/disks/games.zip"].entries.push_back({ 0x12345679, "+cmd" });

    const Outcome csv = Run({ "report", "--csv", "--dat", "/dats/odd.dat", "/disks" });
    ASSERT_EQ(csv.status, 0) << csv.err;
    // Each formula-like field gains a leading apostrophe. The hyperlink field also holds quotes,
    // so it is quoted as a whole with its inner quotes doubled.
    for (const char* row : {
             "\r\nno game,,,'@SUM(1+1) (1990),0000ABCD,/disks/sum.adf,,",
             "\r\nno game,,,'-2+3 (1990),0000ABCE,/disks/minus.adf,,",
             "\r\nunknown,,,,12345678,/disks/games.zip,\"'=HYPERLINK(\"\"http://x\"\")\",\r\n",
             "\r\nunknown,,,,12345679,/disks/games.zip,'+cmd,\r\n",
         })
        EXPECT_NE(csv.out.find(row), std::string::npos) << row << "\n" << csv.out;
    // Each high byte is written as \xNN text, here \xC2 and \x9B, so none reaches the table raw.
    EXPECT_NE(csv.out.find(",/disks/c1 \\xC2\\x9B31m \\x9B32m.adf,"), std::string::npos) << csv.out;

    const Outcome text = Run({ "report", "/disks" });
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("  /disks/c1 \\xC2\\x9B31m \\x9B32m.adf ["), std::string::npos) << text.out;
    // Searching for the raw byte shows none is left anywhere in the text report.
    EXPECT_EQ(text.out.find('\x9B'), std::string::npos);
}

// A name with no file behind it is missing, as the scan takes it: not a disk of
// CRC FFFFFFFF, and no file read.
TEST_F(ReportCommandTest, ABrokenLinkNamedLikeAnImageIsNoDisk)
{
    // The link is named like a disk image, but its target path does not exist.
    files.AddLink("/disks/dangling.adf", "/gone.adf");
    files.AddFile("/disks/real.adf", "bytes");
    const Outcome text = Run({ "report", "/disks" });
    ASSERT_EQ(text.status, 0) << text.err;
    // The output shows no CRC of FFFFFFFF and no mention of the link.
    EXPECT_EQ(text.out.find("FFFFFFFF"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("dangling"), std::string::npos) << text.out;
    // Only real.adf is read.
    EXPECT_NE(text.out.find("1 disk read from 1 file\n"), std::string::npos) << text.out;
}

// Two entries of one archive with one bare name are told apart by their whole
// names; the collection file records the bare name, as the scan does.
TEST_F(ReportCommandTest, ShowsAnArchiveEntryByItsWholeName)
{
    files.AddFile("/disks/set.zip", "zip");
    // Entry names use backslashes. The first two share the bare name same.adf, and the third holds
    // an asterisk.
    zip.directories["/disks/set.zip"].entries = { { 0x11111111, "disk1\\same.adf" }, { 0x22222222, "disk2\\same.adf" },
        { 0x33333333, "disk3\\odd*name.adf" } };
    const Outcome text = Run({ "report", "/disks" });
    ASSERT_EQ(text.status, 0) << text.err;
    // The text shows each whole name with forward slashes, then the archive after "in". Both
    // same.adf entries are listed as unknown.
    EXPECT_NE(text.out.find("Unknown files: 2\n  disk1/same.adf in /disks/set.zip [11111111]\n"
                            "  disk2/same.adf in /disks/set.zip [22222222]\n"),
        std::string::npos)
        << text.out;
    // The asterisk entry is not one of the 2 unknown files. It is listed with a reason that
    // follows its name, in place of a CRC.
    EXPECT_NE(text.out.find("  disk3/odd*name.adf in /disks/set.zip: its name"), std::string::npos) << text.out;

    const Outcome csv = Run({ "report", "--csv", "/disks" });
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The CSV entry column also holds the whole name, with forward slashes.
    EXPECT_NE(csv.out.find("\r\nunknown,,,,22222222,/disks/set.zip,disk2/same.adf,\r\n"), std::string::npos) << csv.out;
}

// A disk of no game names the reason the import gives for leaving its game out.
TEST_F(ReportCommandTest, ADiskOfNoGameGivesTheImportsReason)
{
    // Eight DAT games, each excluded for a different reason: one name starts with an underscore,
    // two differ only in case, one is expected only to be absent from the database, and four share
    // the stem Thr. The disks array below pairs each CRC placed in the folder with the reason the
    // report must print. The two disks of the 2-disk Thr set are not placed.
    files.AddFile("/dats/names.dat",
        testing_support::DatXml({ { "_Underscore (1990)", "0000AAA1" }, { "Zap (1990)", "0000AAA2" },
            { "ZAP (1990)", "0000AAA3" }, { "Never Imported (1990)", "0000AAA4" }, { "Thr (Disk 1 of 2)", "0000AAA5" },
            { "Thr (Disk 2 of 2)", "0000AAA6" }, { "Thr", "0000AAA7" }, { "Thr (1 disk)", "0000AAA8" } }));
    // "Thr" of one disk is named "Thr (1 disk)" beside the 2-disk set, and then
    // meets the game of that name: both are left out under the longer name.
    const std::pair<std::uint32_t, const char*> disks[] = {
        { 0x0000AAA1, "name does not begin with a letter or a digit" },
        { 0x0000AAA2, "name equals another game's name without regard to case" },
        { 0x0000AAA3, "name equals another game's name without regard to case" },
        { 0x0000AAA4, "its game \"Never Imported (1990)\" is not in the game database" },
        { 0x0000AAA7, "name equals another game's name without regard to case" },
        { 0x0000AAA8, "name equals another game's name without regard to case" },
    };
    // Counts up once per disk. This gives each file its own name, 1.adf to 6.adf, and its own
    // seed.
    unsigned seed = 0;
    for (const auto& [crc, reason] : disks) {
        ++seed;
        files.AddFile("/disks/" + std::to_string(seed) + ".adf", testing_support::DiskWithCrc(crc, seed));
    }
    const Outcome text = Run({ "report", "--dat", "/dats/names.dat", "/disks" });
    ASSERT_EQ(text.status, 0) << text.err;
    for (const auto& [crc, reason] : disks) {
        // Room for eight hex digits and the terminating null.
        char crc_text[9];
        // %08X pads with zeros in upper case, so 0x0000AAA1 prints as 0000AAA1, as inside the
        // report's brackets.
        std::snprintf(crc_text, sizeof crc_text, "%08X", crc);
        // Each disk's line ends with its CRC in brackets, a colon and the reason.
        EXPECT_NE(text.out.find(std::string(" [") + crc_text + "]: " + reason + "\n"), std::string::npos)
            << reason << "\n"
            << text.out;
    }
}

// The summary and what a collector acts on come first; the complete games, the
// longest list of a real collection, only when asked for. The table stays whole.
TEST_F(ReportCommandTest, PutsTheSummaryFirstAndCompleteGamesOnlyWhenAsked)
{
    // Atlas has one disk and Bolt has two. The same DAT feeds both --dat and the imported
    // database.
    const std::string dat = testing_support::DatXml({ { "Atlas (1990)", "0000A001" },
        { "Bolt (1991)(Disk 1 of 2)", "0000B001" }, { "Bolt (1991)(Disk 2 of 2)", "0000B002" } });
    files.AddFile("/dats/games.dat", dat);
    files.AddFile("/zarvo/zarvo.dat", dat::ImportDats({ { "games.dat", dat } }, {}, {}).database);
    files.AddFile("/disks/atlas.adf", testing_support::DiskWithCrc(0x0000A001, 1));
    // Only Bolt's first disk is present, which leaves Bolt incomplete with one disk missing.
    files.AddFile("/disks/bolt 1.adf", testing_support::DiskWithCrc(0x0000B001, 2));
    // Its CRC is in neither the DAT nor the database, so it is the one unknown file.
    files.AddFile("/disks/other.adf", testing_support::DiskWithCrc(0x0000C001, 3));
    // The whole plain report, in this order: the summary, incomplete games, unreadable files,
    // unknown files, duplicates, then disks of no game. Empty sections still appear with a count
    // of 0, and a blank line separates sections.
    const std::string acted_on
        = "Summary: 1 complete game, 1 incomplete game (1 disk missing), 0 disks of no game, 1 unknown file, 0 disks "
          "found more than once, 0 unreadable files; 3 disks read from 3 files\n"
          "\n"
          "Incomplete games: 1\n"
          "  Bolt (1991)\n"
          "    disk 1 found:   Bolt (1991)(Disk 1 of 2) [0000B001] /disks/bolt 1.adf\n"
          "    disk 2 missing: Bolt (1991)(Disk 2 of 2) [0000B002]\n"
          "\n"
          "Unreadable files: 0\n"
          "\n"
          "Unknown files: 1\n"
          "  /disks/other.adf [0000C001]\n"
          "\n"
          "Disks found more than once: 0\n"
          "\n"
          "Disks of no game in the database: 0\n";

    const Outcome plain = Run({ "report", "--dat", "/dats/games.dat", "/disks" });
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, acted_on);

    const Outcome complete = Run({ "report", "--complete", "--dat", "/dats/games.dat", "/disks" });
    ASSERT_EQ(complete.status, 0) << complete.err;
    // --complete appends the complete games after everything else, and the rest stays unchanged.
    EXPECT_EQ(complete.out, acted_on + "\nComplete games: 1\n  Atlas (1990)\n    /disks/atlas.adf\n");

    const Outcome csv = Run({ "report", "--csv", "--dat", "/dats/games.dat", "/disks" });
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The CSV row of the complete game appears even though --complete is not given.
    EXPECT_NE(
        csv.out.find("\r\ncomplete,Atlas (1990),1,Atlas (1990),0000A001,/disks/atlas.adf,,\r\n"), std::string::npos)
        << csv.out;
}

// A fixdat describes a missing disk only as a DAT gives it, size included: a disk
// that only the game database knows, or whose DAT gives no size, is left out.
TEST_F(ReportCommandTest, AFixdatLeavesOutMissingDisksItCannotDescribe)
{
    // Three two-disk games, with disk 1 of each present. The DAT text gives every disk a size, and
    // the unsized copy has it removed.
    const std::string sized = testing_support::DatXml(
        { { "Sized (1990)(Disk 1 of 2)", "0000D001" }, { "Sized (1990)(Disk 2 of 2)", "0000D002" } });
    std::string unsized = testing_support::DatXml(
        { { "Unsized (1990)(Disk 1 of 2)", "0000E001" }, { "Unsized (1990)(Disk 2 of 2)", "0000E002" } });
    // Each pass erases the first size attribute left, so the loop ends when none remains.
    for (std::size_t at = unsized.find(" size=\"901120\""); at != std::string::npos;
         at = unsized.find(" size=\"901120\""))
        unsized.erase(at, std::string(" size=\"901120\"").size());
    // This DAT is imported into the database only and is never given with --dat.
    const std::string database_only = testing_support::DatXml(
        { { "Only (1990)(Disk 1 of 2)", "0000F001" }, { "Only (1990)(Disk 2 of 2)", "0000F002" } });
    files.AddFolder("/out");
    files.AddFile("/dats/sized.dat", sized);
    files.AddFile("/dats/unsized.dat", unsized);
    files.AddFile("/zarvo/zarvo.dat",
        dat::ImportDats({ { "sized.dat", sized }, { "unsized.dat", unsized }, { "only.dat", database_only } }, {}, {})
            .database);
    unsigned seed = 0;
    for (const std::uint32_t crc : { 0x0000D001u, 0x0000E001u, 0x0000F001u }) {
        ++seed;
        files.AddFile("/disks/" + std::to_string(seed) + ".adf", testing_support::DiskWithCrc(crc, seed));
    }

    // The two --dat options are read together.
    const Outcome with_dats = Run({ "report", "--dat", "/dats/sized.dat", "--dat", "/dats/unsized.dat", "--missing-dat",
        "/out/m.dat", "/disks" });
    ASSERT_EQ(with_dats.status, 0) << with_dats.err;
    // All three games are incomplete, including Only, which only the database knows.
    EXPECT_NE(with_dats.out.find("Incomplete games: 3\n"), std::string::npos) << with_dats.out;
    const std::string fixdat = files.Content("/out/m.dat");
    // The missing disk's rom gets the DAT name plus .adf, the size the DAT gave, and the CRC in
    // lower case.
    EXPECT_NE(fixdat.find("<rom name=\"Sized (1990)(Disk 2 of 2).adf\" size=\"901120\" crc=\"0000d002\"/>"),
        std::string::npos)
        << fixdat;
    // Nothing of Unsized appears, since its size is unknown, nor of Only, which no DAT gives.
    EXPECT_EQ(fixdat.find("Unsized"), std::string::npos) << fixdat;
    EXPECT_EQ(fixdat.find("Only"), std::string::npos) << fixdat;

    // With no --dat, the fixdat is still written but describes no game.
    const Outcome without_dats = Run({ "report", "--missing-dat", "/out/none.dat", "/disks" });
    ASSERT_EQ(without_dats.status, 0) << without_dats.err;
    EXPECT_EQ(files.Content("/out/none.dat").find("<game"), std::string::npos) << files.Content("/out/none.dat");
}

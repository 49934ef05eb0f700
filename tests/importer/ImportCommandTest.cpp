/*
 * Runs importer::RunImportCommand against a real temporary folder through PosixFileSystem,
 * capturing standard output and errors. Exit code 0 means success, 1 a refused input and 2 a wrong
 * command line. The tests check that the database is written beside the program and left alone
 * when nothing changes. They check that bad DATs or databases whose lines would be lost leave the
 * file untouched, and that stale temporary files from a killed import are removed.
 */
#include "importer/ImportCommand.h"

#include "platform/linux/PosixFileSystem.h"
#include "tests/dat/DatXml.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// Wall-clock nanoseconds since the epoch, the same clock as file modification times.
std::int64_t NowNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t { now.tv_sec } * 1'000'000'000 + now.tv_nsec;
}

/// Sets the modification time of `path` to `seconds` before now.
void MakeOlder(const std::string& path, int seconds)
{
    // utimensat takes the access time, then the modification time. Both are set to now minus
    // `seconds`.
    timespec times[2] {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

class ImportCommandTest : public ::testing::Test {
protected:
    // Each run clears both streams so that a check sees only that run's output. The temporary
    // folder serves as the program's folder.
    int Run(const std::vector<std::string>& args)
    {
        out.str({});
        err.str({});
        return importer::RunImportCommand(args, app.Path(), files, out, err, started_ns);
    }

    TempFolder app;
    platform::linux_desktop::PosixFileSystem files;
    std::ostringstream out;
    std::ostringstream err;
    // The start time the import compares temporary files against. A test may move it back.
    std::int64_t started_ns = NowNs();
};

// One game under [A] and the [ROMS] count of 1.
const std::string OLD_DATABASE = "[A]\r\nAlpha=0000000105xx001\r\n\r\n[ROMS]\r\nROMS=1\r\n\r\n";

} // namespace

TEST_F(ImportCommandTest, WritesBesideTheProgramAndLeavesAnUnchangedFileAlone)
{
    const std::string dat = app.Path() + "own.dat";
    // Beta is a complete two-disk set, while Gap lacks its second disk and must be skipped.
    WriteFile(dat,
        testing_support::DatXml({ { "Beta (Disk 1 of 2)", "00000002" }, { "Beta (Disk 2 of 2)", "00000003" },
            { "Gap (Disk 1 of 2)", "00000004" } }));
    WriteFile(app.Path() + "zarvo.dat", OLD_DATABASE);

    ASSERT_EQ(Run({ "import", "--verbose", dat }), 0) << err.str();
    EXPECT_EQ(out.str(),
        "DATs read: 1\nDisks read: 3\nGames written: 1 (1 disk: 0, 2 disks: 1, 3 disks: 0, 4 disks: 0)\n"
        "Games already in the file: 0\nDisks skipped: 0\nGames skipped: 1\n  a disk of the set is missing: 1\n"
        "Game skipped (a disk of the set is missing): Gap\nWritten: "
            + app.Path() + "zarvo.dat\n");
    const std::string written = ReadFile(app.Path() + "zarvo.dat");
    // The first 35 characters are the old [A] section unchanged (5 + 23 + 2) followed by the new
    // "[B]\r\n".
    EXPECT_EQ(written.substr(0, 35), "[A]\r\nAlpha=0000000105xx001\r\n\r\n[B]\r\n");
    // The count goes from 1 to 2 with the one game written.
    EXPECT_NE(written.find("\r\n[ROMS]\r\nROMS=2\r\n"), std::string::npos);

    struct stat before { };
    ::stat((app.Path() + "zarvo.dat").c_str(), &before);
    ASSERT_EQ(Run({ "import", dat }), 0);
    EXPECT_NE(out.str().find("Games already in the file: 1\n"), std::string::npos);
    EXPECT_NE(out.str().find("Unchanged: " + app.Path() + "zarvo.dat\n"), std::string::npos);
    struct stat after { };
    ::stat((app.Path() + "zarvo.dat").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino); // not replaced
    EXPECT_EQ(ReadFile(app.Path() + "zarvo.dat"), written);
}

TEST_F(ImportCommandTest, MalformedOrUnreadableDatLeavesTheDatabaseAsItWas)
{
    const std::string good = app.Path() + "good.dat";
    const std::string broken = app.Path() + "broken.dat";
    WriteFile(good, testing_support::DatXml({ { "Beta", "00000002" } }));
    WriteFile(broken, "<datafile>\n<game name=\"X\">\n<rom crc=\"00000001\">\n</game>\n");
    const std::string into = app.Path() + "other/games.dat";
    WriteFile(into, OLD_DATABASE);

    // One broken DAT stops the whole run: even the good DAT's game is not written.
    EXPECT_EQ(Run({ "import", "--into", into, good, broken }), 1);
    EXPECT_EQ(
        err.str(), "zarvo-dat: " + broken + ": line 4: Start-end tags mismatch\nzarvo-dat: nothing was written\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(ReadFile(into), OLD_DATABASE);

    EXPECT_EQ(Run({ "import", "--into", into, app.Path() + "missing.dat" }), 1);
    EXPECT_NE(err.str().find(app.Path() + "missing.dat"), std::string::npos) << err.str();
    EXPECT_EQ(ReadFile(into), OLD_DATABASE);
    // With --into, no database appears beside the program either.
    EXPECT_FALSE(testing_support::Exists(app.Path() + "zarvo.dat"));
}

TEST_F(ImportCommandTest, WrongCommandLinesAreRefusedWithTheUsage)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string problem;
    };
    // Each case exits with 2 and prints its problem followed by the usage line.
    const Case cases[] = {
        { "no command", {}, "the commands are \"import\" and \"report\"" },
        { "other command", { "export", "a.dat" }, "the commands are \"import\" and \"report\"" },
        { "no DAT", { "import", "--verbose" }, "no DAT file given" },
        { "unknown option", { "import", "--fast", "a.dat" }, "unknown option --fast" },
        { "option without value", { "import", "a.dat", "--into" }, "--into needs a value" },
        { "number outside the table", { "import", "--config", "06", "a.dat" },
            "--config 06 is no configuration number (00, 01, 02, 03, 04, 05, 11, 20, 50, 51 or 52)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.args), 2);
        EXPECT_EQ(err.str(),
            "zarvo-dat: " + c.problem + "\nusage: zarvo-dat import [--into FILE] [--config NN] [--verbose] DAT...\n");
    }
    EXPECT_FALSE(testing_support::Exists(app.Path() + "zarvo.dat"));
}

// The file's lines that the import does not write itself must not be lost: lines
// the launcher never reads would otherwise vanish in the rewrite.
TEST_F(ImportCommandTest, RefusesADatabaseWhoseLinesItWouldLoseNamingTheLine)
{
    struct Case {
        const char* name;
        std::string database;
        std::string problem;
    };
    const std::string alpha = "[A]\r\nAlpha=0000000105xx001\r\n";
    const Case cases[] = {
        { "a repeated section, as from cat a.dat b.dat", alpha + "\r\n[ROMS]\r\nROMS=1\r\n\r\n" + alpha,
            "line 7: \"[A]\" repeats a section" },
        { "a repeated section in other case", alpha + "[a]\r\nAce=0000000205xx002\r\n",
            "line 3: \"[a]\" repeats a section" },
        { "lines after an end-of-file byte", alpha + "\x1A\r\n[B]\r\nBeta=0000000305xx003\r\n",
            "line 4: \"[B]\" stands after the end-of-file byte 0x1A" },
        { "text behind an end-of-file byte", alpha + "\x1A; saved by hand\r\n",
            "line 3: \"\\x1A; saved by hand\" stands after the end-of-file byte 0x1A" },
        { "a comment before the first section", "; my games\n" + alpha,
            "line 1: \"; my games\" stands before the first section" },
        { "another line in the count section", alpha + "[ROMS]\r\nROMS=1\r\nChecked=yes\r\n",
            "line 5: \"Checked=yes\" stands in [ROMS], which holds only the count" },
    };
    const std::string dat = app.Path() + "own.dat";
    WriteFile(dat, testing_support::DatXml({ { "Beta", "00000009" } }));
    const std::string into = app.Path() + "zarvo.dat";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(into, c.database);
        EXPECT_EQ(Run({ "import", dat }), 1);
        EXPECT_TRUE(err.str().starts_with("zarvo-dat: " + into + ": " + c.problem)) << err.str();
        EXPECT_TRUE(err.str().ends_with("\nzarvo-dat: nothing was written\n")) << err.str();
        EXPECT_EQ(ReadFile(into), c.database);
    }
    // A lone end-of-file byte at the end, empty lines and line ends lose nothing.
    WriteFile(into, "\n" + alpha + "\n\n\x1A\r\n\r\n");
    EXPECT_EQ(Run({ "import", dat }), 0) << err.str();
    EXPECT_EQ(ReadFile(into).substr(0, alpha.size()), alpha);
}

// A killed import leaves its temporary file; the next import removes it, and only
// files of its own pattern from before it started.
TEST_F(ImportCommandTest, RemovesStaleTemporariesOfTheImport)
{
    const std::string dat = app.Path() + "own.dat";
    WriteFile(dat, testing_support::DatXml({ { "Beta", "00000009" } }));
    // These are aged an hour like the stale file but must survive. Four differ from its name
    // pattern in the leading dot, the file name, the length or a dot in the suffix. "Young1" is
    // rewritten below, so its time lies after the start.
    const std::vector<std::string> kept = { "zarvo.dat.tmp-AbC123", ".zarvo.sav.tmp-AbC123", ".zarvo.dat.tmp-AbC1234",
        ".zarvo.dat.tmp-Ab.123", ".zarvo.dat.tmp-Young1" };
    for (const std::string& name : kept) {
        WriteFile(app.Path() + name, "x");
        MakeOlder(app.Path() + name, 3600);
    }
    WriteFile(app.Path() + ".zarvo.dat.tmp-Young1", "being written by a later import");
    WriteFile(app.Path() + ".zarvo.dat.tmp-Stale1", "left by a killed import");
    MakeOlder(app.Path() + ".zarvo.dat.tmp-Stale1", 3600);
    // The start is a minute back: the hour-old "Stale1" predates it, and the freshly written
    // "Young1" does not.
    started_ns = NowNs() - 60'000'000'000; // a minute ago

    ASSERT_EQ(Run({ "import", dat }), 0) << err.str();
    EXPECT_FALSE(testing_support::Exists(app.Path() + ".zarvo.dat.tmp-Stale1"));
    for (const std::string& name : kept)
        EXPECT_TRUE(testing_support::Exists(app.Path() + name)) << name;
}

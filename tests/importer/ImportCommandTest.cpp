#include "importer/ImportCommand.h"

#include "platform/linux/PosixFileSystem.h"
#include "tests/dat/DatXml.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

class ImportCommandTest : public ::testing::Test {
protected:
    int Run(const std::vector<std::string>& args)
    {
        out.str({});
        err.str({});
        return importer::RunImportCommand(args, app.Path(), files, out, err);
    }

    TempFolder app;
    platform::linux_desktop::PosixFileSystem files;
    std::ostringstream out;
    std::ostringstream err;
};

const std::string OLD_DATABASE = "[A]\r\nAlpha=0000000105xx001\r\n\r\n[ROMS]\r\nROMS=1\r\n\r\n";

} // namespace

TEST_F(ImportCommandTest, WritesBesideTheProgramAndLeavesAnUnchangedFileAlone)
{
    const std::string dat = app.Path() + "own.dat";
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
    EXPECT_EQ(written.substr(0, 35), "[A]\r\nAlpha=0000000105xx001\r\n\r\n[B]\r\n");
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

    EXPECT_EQ(Run({ "import", "--into", into, good, broken }), 1);
    EXPECT_EQ(
        err.str(), "zarvo-dat: " + broken + ": line 4: Start-end tags mismatch\nzarvo-dat: nothing was written\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(ReadFile(into), OLD_DATABASE);

    EXPECT_EQ(Run({ "import", "--into", into, app.Path() + "missing.dat" }), 1);
    EXPECT_NE(err.str().find(app.Path() + "missing.dat"), std::string::npos) << err.str();
    EXPECT_EQ(ReadFile(into), OLD_DATABASE);
    EXPECT_FALSE(testing_support::Exists(app.Path() + "zarvo.dat"));
}

TEST_F(ImportCommandTest, WrongCommandLinesAreRefusedWithTheUsage)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string problem;
    };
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

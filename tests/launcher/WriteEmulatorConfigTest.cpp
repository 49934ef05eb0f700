/*
 * Tests writing the emulator configuration file for a configuration number, using an in-memory
 * file system. Each write starts from the pristine second copy and changes the working copy for
 * the number, the disks and fullscreen. It then writes tmp.uae in the program folder with CR LF
 * line ends and reports the outcome on the status label. ExpectedFile builds the content to expect
 * by applying zero-based line changes to the expected template.
 */
#include "launcher/WriteEmulatorConfig.h"

#include "launcher/ConfigTemplate.h"
#include "platform/IoError.h"
#include "platform/memory/MemoryControls.h"
#include "platform/memory/MemoryFileSystem.h"
#include "tests/launcher/ExpectedTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using launcher::DiskPaths;

using LineChanges = std::map<int, std::string>;

/// The template with `changes` applied, as the file holds it.
std::string ExpectedFile(const LineChanges& changes)
{
    // at() throws if a change names a line past the end of the template.
    std::vector<std::string> lines = launcher_test::EXPECTED_TEMPLATE;
    for (const auto& [index, line] : changes)
        lines.at(static_cast<std::size_t>(index)) = line;
    std::string content;
    for (const std::string& line : lines)
        content += line + "\r\n";
    return content;
}

class WriteEmulatorConfigTest : public ::testing::Test {
protected:
    WriteEmulatorConfigTest()
    {
        launcher::BuildConfigTemplate(memo1, memo2);
        // All three Kickstart files exist, so a write here is never stopped by a missing image.
        for (const char* kickstart : { "kick13.rom", "kick20.rom", "kick30.rom" })
            WriteFile(app + kickstart, "rom");
    }

    void WriteFile(const std::string& path, const std::string& content) { files.AddFile(path, content); }
    std::string ReadFile(const std::string& path) const { return files.Content(path); }
    bool Exists(const std::string& path) { return files.IsFile(path); }
    std::string ConfigPath() const { return app + "tmp.uae"; }

    // Returns whether the file was written; tests may change program_folder before calling.
    bool Write(const std::string& number, const DiskPaths& disks, const std::string& drives, bool fullscreen)
    {
        return launcher::WriteEmulatorConfig(
            files, { program_folder, memo1, memo2 }, number, disks, drives, fullscreen, status);
    }

    /// What every written file of a two-disk game with these disks holds.
    LineChanges TwoDiskFill(const std::string& kickstart, const std::string& port0, const std::string& port1) const
    {
        // Both disk lines are filled, the floppy count follows the drives argument, and every
        // number sets exact sound.
        return { { 26, "kickstart_rom_file=" + app + kickstart }, { 30, "floppy0=/games/one.adf" },
            { 31, "floppy1=" + app + "ziptmp/two.adf" }, { 34, "nr_floppies=2" }, { 37, "sound_output=exact" },
            { 60, "joyport0=" + port0 }, { 61, "joyport1=" + port1 } };
    }

    platform::memory::MemoryFileSystem files;
    const std::string app = "/app/";
    std::string program_folder = app;
    std::vector<std::string> memo1;
    std::vector<std::string> memo2;
    // Starts with a blank before the colon. A successful write sets "Status:", so the untouched
    // text shows that nothing ran.
    platform::memory::MemoryLabel status { "Status :" };
    // Empty paths leave the lines for drives three and four as the template has them.
    const DiskPaths two_disks { "/games/one.adf", app + "ziptmp/two.adf", "", "" };
};

TEST_F(WriteEmulatorConfigTest, EachConfigurationNumberWritesItsLines)
{
    struct Case {
        const char* number;
        const char* kickstart;
        const char* port0;
        const char* port1;
        LineChanges further;
    };
    // Each number picks a Kickstart and two joystick ports; some also change chipset, memory, CPU
    // or display lines.
    const Case cases[] = {
        { "01", "kick13.rom", "kbd1", "kbd2", {} },
        { "02", "kick13.rom", "mouse", "kbd1", {} },
        { "03", "kick13.rom", "kbd1", "kbd2", { { 86, "cpu_type=68000" } } },
        { "04", "kick13.rom", "mouse", "kbd2", {} },
        { "05", "kick13.rom", "mouse", "kbd2",
            { { 77, "chipset=ocs" }, { 82, "bogomem_size=2" }, { 84, "chipmem_size=1" }, { 86, "cpu_type=68000" } } },
        { "11", "kick13.rom", "mouse", "kbd2",
            { { 64, "gfx_width=689" }, { 68, "gfx_correct_aspect=false" }, { 86, "cpu_type=68000" } } },
        { "20", "kick20.rom", "mouse", "kbd2", {} },
        { "50", "kick30.rom", "mouse", "kbd2", { { 77, "chipset=aga" } } },
        { "51", "kick30.rom", "mouse", "kbd2", { { 78, "collision_level=playfields" } } },
        { "52", "kick30.rom", "mouse", "kbd2", { { 77, "chipset=aga" }, { 72, "gfx_center_vertical=smart" } } },
    };
    // An older, longer file is replaced whole.
    WriteFile(ConfigPath(), std::string(5000, 'x'));
    // The first write replaces the longer 5000-byte file whole, with no tail left over.
    for (const Case& c : cases) {
        for (const bool fullscreen : { false, true }) {
            SCOPED_TRACE(std::string(c.number) + (fullscreen ? " fullscreen" : " windowed"));
            status.SetText("Status :");
            LineChanges changes = TwoDiskFill(c.kickstart, c.port0, c.port1);
            // insert keeps existing keys, so a further change could never override the common
            // fill; the cases use no shared keys.
            changes.insert(c.further.begin(), c.further.end());
            // "11" always runs in a window.
            if (fullscreen && std::string(c.number) != "11")
                changes[69] = "gfx_fullscreen_amiga=true";

            ASSERT_TRUE(Write(c.number, two_disks, "2", fullscreen));
            EXPECT_EQ(ReadFile(ConfigPath()), ExpectedFile(changes));
            EXPECT_EQ(status.Text(), "Status:");
            // A write never changes the pristine copy.
            EXPECT_EQ(memo2, launcher_test::EXPECTED_TEMPLATE);
        }
    }
}

TEST_F(WriteEmulatorConfigTest, NumbersOutsideTheTableWriteNothingAndSetNoStatus)
{
    // Numbers not in the table are refused before anything is written, including "5O" with a
    // letter O.
    for (const char* number : { "00", "", "06", "1", "5O" }) {
        SCOPED_TRACE(std::string("number \"") + number + "\"");
        EXPECT_FALSE(Write(number, two_disks, "2", true));
        EXPECT_FALSE(Exists(ConfigPath()));
        EXPECT_EQ(status.Text(), "Status :");
        // The working copy is also left as the template.
        EXPECT_EQ(memo1, launcher_test::EXPECTED_TEMPLATE);
    }
}

TEST_F(WriteEmulatorConfigTest, AMissingKickstartFileStopsWithItsStatusAndDiscardsTheFullscreenChange)
{
    const struct {
        const char* number;
        const char* kickstart;
    } cases[] = { { "04", "kick13.rom" }, { "20", "kick20.rom" }, { "51", "kick30.rom" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        platform::memory::MemoryFileSystem other_files;
        // A separate working copy and file system, so the fixture's copies and Kickstarts stay as
        // they are.
        std::vector<std::string> working = launcher_test::EXPECTED_TEMPLATE;
        for (const char* kickstart : { "kick13.rom", "kick20.rom", "kick30.rom" }) {
            if (std::string(kickstart) != c.kickstart)
                other_files.AddFile(app + kickstart, "rom");
        }

        // Fullscreen is asked for, yet afterwards the working copy equals the template again.
        EXPECT_FALSE(launcher::WriteEmulatorConfig(
            other_files, { app, working, launcher_test::EXPECTED_TEMPLATE }, c.number, two_disks, "2", true, status));
        EXPECT_EQ(status.Text(), std::string("Status: ") + c.kickstart + " not found !");
        EXPECT_FALSE(other_files.IsFile(app + "tmp.uae"));
        EXPECT_EQ(working, launcher_test::EXPECTED_TEMPLATE);
    }
}

TEST_F(WriteEmulatorConfigTest, EveryLaunchStartsFromThePristineTemplate)
{
    ASSERT_TRUE(Write("05", { "/a/1.adf", "/a/2.adf", "/a/3.adf", "/a/4.adf" }, "4", true));
    EXPECT_EQ(memo1.at(33), "floppy3=/a/4.adf") << "the working copy stays as written";

    // This write keeps neither the earlier floppy lines nor the 05 changes, since it starts from
    // the pristine copy.
    ASSERT_TRUE(Write("01", { "/b/single.adf", "", "", "" }, "1", false));
    EXPECT_EQ(ReadFile(ConfigPath()),
        ExpectedFile({ { 26, "kickstart_rom_file=" + app + "kick13.rom" }, { 30, "floppy0=/b/single.adf" },
            { 34, "nr_floppies=1" }, { 37, "sound_output=exact" }, { 60, "joyport0=kbd1" }, { 61, "joyport1=kbd2" } }));
}

TEST_F(WriteEmulatorConfigTest, FiftyAndFiftyTwoGiveTheSameFile)
{
    ASSERT_TRUE(Write("50", two_disks, "2", false));
    const std::string fifty = ReadFile(ConfigPath());
    ASSERT_TRUE(Write("52", two_disks, "2", false));
    EXPECT_EQ(ReadFile(ConfigPath()), fifty);
}

TEST_F(WriteEmulatorConfigTest, APathWithALineBreakIsNeverWritten)
{
    // One message covers CR or LF in any path, since such a path would add lines of its own to the
    // file.
    const std::string refusal = "Status: a disk or Kickstart path holds a line break, not started !";
    const struct {
        const char* name;
        DiskPaths disks;
    } cases[] = {
        { "LF in disk 1", { "/games/one.adf\nhardfile=rw,32,1,2,512,/", "", "", "" } },
        { "CR in disk 4", { "/a.adf", "/b.adf", "/c.adf", "/d.adf\r" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Write("01", c.disks, "4", true));
        EXPECT_EQ(status.Text(), refusal);
        EXPECT_FALSE(Exists(ConfigPath()));
        EXPECT_EQ(memo1, launcher_test::EXPECTED_TEMPLATE);
    }

    SCOPED_TRACE("LF in the program folder, and so in the Kickstart path");
    // The Kickstart path is built from the program folder, so a line break here reaches it.
    const std::string app_dir = app + "new\nline/";
    WriteFile(app_dir + "kick13.rom", "rom");
    program_folder = app_dir;
    EXPECT_FALSE(Write("01", two_disks, "2", false));
    EXPECT_EQ(status.Text(), refusal);
    EXPECT_FALSE(Exists(app_dir + "tmp.uae"));
}

TEST_F(WriteEmulatorConfigTest, AFileThatCannotBeWrittenIsAnErrorNamingIt)
{
    // A folder in the file's place cannot be replaced.
    WriteFile(ConfigPath() + "/keep", "x");
    try {
        // A folder holding a file sits at tmp.uae, so the write throws IoError naming the path.
        Write("01", two_disks, "2", true);
        FAIL() << "no error";
    } catch (const platform::IoError& error) {
        EXPECT_NE(std::string(error.what()).find(ConfigPath()), std::string::npos) << error.what();
    }
    // The working copy is reset even when writing throws.
    EXPECT_EQ(memo1, launcher_test::EXPECTED_TEMPLATE);
    EXPECT_TRUE(Exists(ConfigPath() + "/keep"));
    std::vector<std::string> left;
    for (const platform::FolderEntry& entry : files.ListFolder(app))
        left.push_back(entry.name);
    std::sort(left.begin(), left.end());
    // Nothing else is left in the program folder, so no half-written file remains.
    EXPECT_EQ(left, (std::vector<std::string> { "kick13.rom", "kick20.rom", "kick30.rom", "tmp.uae" }));
}

TEST_F(WriteEmulatorConfigTest, ATemplateNeverBuiltIsAnErrorAndNotAnOutOfRangeWrite)
{
    // Empty copies, as before BuildConfigTemplate runs, must give runtime_error instead of a write
    // past the end.
    memo1.clear();
    memo2.clear();
    EXPECT_THROW(Write("01", two_disks, "2", false), std::runtime_error);
    EXPECT_FALSE(Exists(ConfigPath()));
}

} // namespace

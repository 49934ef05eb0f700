/*
 * Runs app::FormActivate on a TestForm that works on the real file system inside a fresh temporary
 * folder, then checks the folders, list pages, labels and form state it leaves behind. The fixture
 * makes the version source report a usable version, and WriteCatalogue lays down the two INI files
 * the sequence reads. The cases cover an empty program folder, the emptying of the scratch folder,
 * the mask matching of DeleteMatchingFiles, a second activation that changes nothing, an unusable
 * emulator, and an exception that stops the sequence partway.
 */
#include "startup/StartupSequence.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using testing_support::Exists;
using testing_support::WriteFile;

// List page indices: the "#" section fills page 0 and the "A" section fills page 1, as the
// ListTexts checks below show.
constexpr int PAGE_HASH = 0;
constexpr int PAGE_A = 1;

class StartupSequenceTest : public ::testing::Test {
protected:
    StartupSequenceTest()
        : form(folder.Path())
    {
        // A version that counts as usable. Its text is what label6 shows after activation. The
        // unusable-emulator test clears it to {}.
        form.version.version = { true, true, "WinUAE 0.8.17, Release 3" };
    }

    /// A database with two single-disk games on "A" (one without configuration)
    /// and a two-disk game on "#", and a collection holding all their disks.
    void WriteCatalogue()
    {
        // The database has [#], [A] and [ROMS] sections. The collection keys 19431 and 19432 give
        // the two disks of 1943, so every game listed in the database has its disks in the
        // collection.
        WriteFile(folder.Path() + "zarvo.dat",
            "[#]\r\n1943=0123ABCD010289EF4567010200042\r\n"
            "[A]\r\nAlpha=11111111010000A\r\nAmber=22222222000000B\r\n"
            "[ROMS]\r\nROMS=3\r\n");
        WriteFile(folder.Path() + "zarvo.sav",
            "[A]\r\nAlpha=/g/alpha.adf\r\nAmber=/g/amber.adf\r\n"
            "[#]\r\n19431=/g/1943-1.adf\r\n19432=/g/1943-2.adf\r\n");
    }

    // Declared before form because members are built in declaration order, so folder.Path()
    // already exists when form is built from it.
    testing_support::TempFolder folder;
    testing_support::TestForm form;
};

TEST_F(StartupSequenceTest, AnEmptyProgramFolderGetsItsFoldersAnEmptyCatalogueAndTheTemplate)
{
    app::FormActivate(form.form);

    const catalogue::FormState& state = form.form.state;
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "ziptmp"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "pic"));
    ASSERT_TRUE(state.game_db && state.collection);
    EXPECT_TRUE(state.boxcrc.empty());
    for (std::size_t page = 0; page < catalogue::LETTER_PAGE_COUNT; ++page)
        EXPECT_EQ(form.lists[page].Count(), 0) << "page " << page;
    // With an empty database the total is blank, which leaves two spaces between "of" and the next
    // word.
    EXPECT_EQ(form.label1.Text(), "YOU have 0 of  supportet games (if a game checked = you can play it) !");
    EXPECT_EQ(form.label6.Text(), "WinUAE 0.8.17, Release 3");
    ASSERT_EQ(state.memo1.size(), 91u);
    EXPECT_EQ(state.memo1.front(), "config_description=Zarvo Config");
    // memo2 starts as an exact copy of the template in memo1.
    EXPECT_EQ(state.memo2, state.memo1);
}

TEST_F(StartupSequenceTest, TheScratchFolderLosesItsFilesButKeepsItsSubFolders)
{
    for (const char* name : { "old.adf", "UPPER.ADF", ".hidden", "no-dot", "sub/keep.adf" })
        WriteFile(folder.Path() + "ziptmp/" + name, "x");
    WriteFile(folder.Path() + "pic/00042.jpg", "jpeg");
    // A link inside the scratch folder that points at pic: the checks below show the cleanup
    // neither removes the link nor deletes anything through it.
    std::filesystem::create_directory_symlink(folder.Path() + "pic", folder.Path() + "ziptmp/linked-folder");

    app::FormActivate(form.form);

    // Upper-case, leading-dot and dotless names all go, so no naming shape escapes the cleanup.
    for (const char* gone : { "old.adf", "UPPER.ADF", ".hidden", "no-dot" })
        EXPECT_FALSE(Exists(folder.Path() + "ziptmp/" + gone)) << gone;
    // Files in sub-folders stay, so the cleanup does not recurse.
    EXPECT_TRUE(Exists(folder.Path() + "ziptmp/sub/keep.adf"));
    EXPECT_TRUE(Exists(folder.Path() + "ziptmp/linked-folder"));
    EXPECT_TRUE(Exists(folder.Path() + "pic/00042.jpg"));
}

TEST_F(StartupSequenceTest, DeleteMatchingFilesTakesTheNamesThatMatchTheMaskWithoutCase)
{
    const struct {
        const char* mask;
        std::vector<std::string> left;
    } cases[] = {
        { "*.*", { "sub" } },
        { "*.adf", { "no-dot", "notes.txt", "sub" } },
        { "?otes.*", { "a.adf", "b.ADF", "no-dot", "sub" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        // Each case gets its own fresh folder, so one case's deletions cannot affect the next.
        testing_support::TempFolder scratch;
        for (const char* name : { "a.adf", "b.ADF", "notes.txt", "no-dot", "sub/inner.adf" })
            WriteFile(scratch.Path() + name, "x");

        app::DeleteMatchingFiles(form.files, scratch.Path(), c.mask);

        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
            left.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted and the expected lists
        // are written sorted.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left);
        EXPECT_TRUE(Exists(scratch.Path() + "sub/inner.adf"));
    }
}

TEST_F(StartupSequenceTest, FillsTheCatalogueAndALaterActivationRunsNothing)
{
    WriteCatalogue();
    app::FormActivate(form.form);

    const catalogue::FormState& state = form.form.state;
    EXPECT_EQ(form.ListTexts(PAGE_A), (std::vector<std::string> { "[x] Alpha", "Amber" }));
    EXPECT_EQ(form.ListTexts(PAGE_HASH), std::vector<std::string> { "[x] 1943" });
    EXPECT_EQ(form.label1.Text(), "YOU have 3 of 3 supportet games (if a game checked = you can play it) !");
    EXPECT_EQ(state.boxcrc.size(), 10u);
    EXPECT_EQ(state.boxcrc.front(), "[#]");

    // A copy taken before the second activation, so any rebuild of boxcrc would show up as a
    // difference.
    const std::vector<std::string> boxcrc = state.boxcrc;
    // If this file survives, the second activation did not empty the scratch folder again.
    WriteFile(folder.Path() + "ziptmp/extracted.adf", "x");
    app::FormActivate(form.form);

    // Still 91 lines, not twice that, so the template was not appended to again.
    EXPECT_EQ(state.memo1.size(), 91u);
    EXPECT_EQ(state.memo2.size(), 91u);
    EXPECT_EQ(state.boxcrc, boxcrc);
    EXPECT_EQ(form.ListTexts(PAGE_A), (std::vector<std::string> { "[x] Alpha", "Amber" }));
    EXPECT_TRUE(Exists(folder.Path() + "ziptmp/extracted.adf"));
}

TEST_F(StartupSequenceTest, WithTheEmulatorUnusableTheListsAreFilledButDisabled)
{
    WriteCatalogue();
    // An empty version makes the sequence treat the emulator as not installed.
    form.version.version = {};

    app::FormActivate(form.form);

    EXPECT_EQ(form.ListTexts(PAGE_A), (std::vector<std::string> { "[x] Alpha", "Amber" }));
    EXPECT_FALSE(form.lists[PAGE_A].Enabled());
    EXPECT_FALSE(form.starts[PAGE_A].Enabled());
    EXPECT_EQ(form.label6.Text(), "WinUAE not correctly installed !\r... please reinstall WinUAE!");
    // The template is still built when the emulator is unusable.
    EXPECT_EQ(form.form.state.memo1.size(), 91u);
}

TEST_F(StartupSequenceTest, AnErrorEndsTheSequenceAtItsStep)
{
    // "G" is prepared second: "#" is done by then, the template is not built.
    WriteFile(folder.Path() + "zarvo.dat", "[G]\r\nGorf=11111111x10000A\r\n");
    WriteFile(folder.Path() + "zarvo.sav", "[#]\r\n1943=/g/1943.adf\r\n[G]\r\nGorf=/g/gorf.adf\r\n");
    WriteFile(folder.Path() + "ziptmp/old.adf", "x");

    // Preparing the G section throws std::invalid_argument out of FormActivate.
    EXPECT_THROW(app::FormActivate(form.form), std::invalid_argument);

    const catalogue::FormState& state = form.form.state;
    // The scratch folder was already emptied before the failing step ran.
    EXPECT_FALSE(Exists(folder.Path() + "ziptmp/old.adf"));
    // boxcrc holds only what the "#" step added.
    EXPECT_EQ(state.boxcrc.size(), 3u);
    EXPECT_EQ(form.ListTexts(PAGE_HASH), std::vector<std::string> { "1943" });
    EXPECT_TRUE(state.memo1.empty());

    // A later activation neither throws nor builds the template, so the failed run counts as the
    // sequence having been done.
    EXPECT_NO_THROW(app::FormActivate(form.form));
    EXPECT_TRUE(state.memo1.empty());
}

} // namespace

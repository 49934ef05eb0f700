/*
 * Checks what window::FormActivate does when the window first opens. It creates the program's
 * folders, empties the scratch folder, removes leftover temporary files, opens the game database
 * and the collection, fills the letter pages, builds the emulator template and reports problems.
 * Each case builds a TestForm over a fresh TempFolder, writes data files into it and reads back
 * the lists, labels, dialogs and FormState. The later cases show how a failed start-up leaves the
 * stores closed and how every handler then refuses to work.
 */
#include "window/StartupSequence.h"

#include "platform/IoError.h"
#include "window/LetterPageHandlers.h"
#include "window/ScanDriver.h"
#include "window/Shutdown.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace {

using testing_support::Exists;
using testing_support::WriteFile;

// List indices of letter pages: the "[#]" section of the database fills PAGE_HASH, "[A]" fills
// PAGE_A and "[G]" fills PAGE_G.
constexpr int PAGE_HASH = 0;
constexpr int PAGE_A = 1;
constexpr int PAGE_G = 7;

// The expected error text for a folder without zarvo.dat; app_dir is joined straight to the file
// name, so it must end with a separator, as folder.Path() does.
std::string MissingDatabase(const std::string& app_dir)
{
    return "The game database \"" + app_dir
        + "zarvo.dat\" is missing, so no game can be recognised, ticked or started. Build one from the TOSEC DAT "
          "files of your disks with the program zarvo-dat beside this one (zarvo-dat import DAT-FILE...), then "
          "restart the program.";
}

class StartupSequenceTest : public ::testing::Test {
protected:
    StartupSequenceTest()
        : form(folder.Path())
    {
        // A reported version makes the emulator count as usable, so label6 shows this text and the
        // lists stay enabled; one case clears it to get the opposite.
        form.version.version = { true, true, "WinUAE 0.8.17, Release 3" };
    }

    /// A database with two single-disk games on "A" (one without configuration)
    /// and a two-disk game on "#", and a collection holding all their disks.
    void WriteCatalogue()
    {
        WriteFile(folder.Path() + "zarvo.dat",
            "[#]\r\n1943=0123ABCD010289EF4567010200042\r\n"
            "[A]\r\nAlpha=11111111010000A\r\nAmber=22222222000000B\r\n"
            "[ROMS]\r\nROMS=3\r\n");
        // Keys of the two-disk game carry the disk number after the name ("19431", "19432"), while
        // the single-disk games use the name alone.
        WriteFile(folder.Path() + "zarvo.sav",
            "[A]\r\nAlpha=/g/alpha.adf\r\nAmber=/g/amber.adf\r\n"
            "[#]\r\n19431=/g/1943-1.adf\r\n19432=/g/1943-2.adf\r\n");
    }

    testing_support::TempFolder folder;
    testing_support::TestForm form;
};

TEST_F(StartupSequenceTest, AnEmptyProgramFolderGetsItsFoldersAnEmptyCatalogueAndTheTemplate)
{
    window::FormActivate(form.form);

    const window::FormState& state = form.form.state;
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "ziptmp"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "pic"));
    ASSERT_TRUE(state.game_db && state.collection);
    EXPECT_TRUE(state.boxcrc.empty());
    for (std::size_t page = 0; page < window::LETTER_PAGE_COUNT; ++page)
        EXPECT_EQ(form.lists[page].Count(), 0) << "page " << page;
    // The expected label keeps the double space and the spelling exactly as the window writes them
    // when there are no games.
    EXPECT_EQ(form.label1.Text(), "YOU have 0 of  supportet games (if a game checked = you can play it) !");
    EXPECT_EQ(form.label6.Text(), "WinUAE 0.8.17, Release 3");
    EXPECT_EQ(form.dialogs.errors, std::vector<std::string> { MissingDatabase(folder.Path()) });
    // The template fills memo1 with 91 lines, and memo2 starts as an exact copy of it.
    ASSERT_EQ(state.memo1.size(), 91u);
    EXPECT_EQ(state.memo1.front(), "config_description=Zarvo Config");
    EXPECT_EQ(state.memo2, state.memo1);
}

TEST_F(StartupSequenceTest, TheScratchFolderLosesItsFilesButKeepsItsSubFolders)
{
    // Hidden names, names without a dot and upper-case extensions are all files that must go,
    // while a file inside a sub-folder must stay.
    for (const char* name : { "old.adf", "UPPER.ADF", ".hidden", "no-dot", "sub/keep.adf" })
        WriteFile(folder.Path() + "ziptmp/" + name, "x");
    WriteFile(folder.Path() + "pic/00042.jpg", "jpeg");
    // A link to the pic folder inside ziptmp checks that emptying the scratch folder neither
    // follows the link nor deletes the pictures behind it.
    std::filesystem::create_directory_symlink(folder.Path() + "pic", folder.Path() + "ziptmp/linked-folder");

    window::FormActivate(form.form);

    for (const char* gone : { "old.adf", "UPPER.ADF", ".hidden", "no-dot" })
        EXPECT_FALSE(Exists(folder.Path() + "ziptmp/" + gone)) << gone;
    EXPECT_TRUE(Exists(folder.Path() + "ziptmp/sub/keep.adf"));
    EXPECT_TRUE(Exists(folder.Path() + "ziptmp/linked-folder"));
    EXPECT_TRUE(Exists(folder.Path() + "pic/00042.jpg"));
}

// A process killed while it replaced a file left its temporary file behind: the
// launcher's own files, and the game database of an import. Only files of the
// replace's own pattern go, and only those older than the running program, so an
// import running beside it keeps the file it is writing.
TEST_F(StartupSequenceTest, StaleTemporaryFilesOfTheAtomicReplaceAreRemoved)
{
    WriteCatalogue();
    // A stale name is a dot, a known file name, ".tmp-" and six letters or digits. The kept names
    // each break one part of that: no leading dot, five or seven characters, an unknown base, a
    // dot in the suffix, a file that is too young, or a link.
    const std::vector<std::string> stale
        = { ".zarvo.sav.tmp-a1B2c3", ".tmp.uae.tmp-Zz9Yy8", ".zarvo.cache.tmp-Q1w2E3", ".zarvo.dat.tmp-St4le1" };
    const std::vector<std::string> kept
        = { "zarvo.sav.tmp-a1B2c3", ".zarvo.sav.tmp-a1B2c", ".other.tmp-a1B2c3", "notes.txt", ".zarvo.dat.tmp-Ab.123",
              ".zarvo.dat.tmp-AbC1234", ".zarvo.dat.tmp-Young1", ".zarvo.dat.tmp-Link12" };
    for (const std::string& name : stale)
        WriteFile(folder.Path() + name, "");
    // Names created by an earlier loop are not written again, and the link is made on its own on
    // the next line.
    for (const std::string& name : kept)
        if (!Exists(folder.Path() + name) && name != ".zarvo.dat.tmp-Link12")
            WriteFile(folder.Path() + name, "x");
    std::filesystem::create_symlink(folder.Path() + "notes.txt", folder.Path() + ".zarvo.dat.tmp-Link12");
    const auto notes_written = std::filesystem::last_write_time(folder.Path() + "notes.txt");
    // The start time is one nanosecond after notes.txt was written, which was after the stale
    // files, so every file written so far counts as older than the program.
    form.form.state.started_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::file_clock::to_sys(notes_written).time_since_epoch())
                                     .count()
        + 1;
    // Written after the program started, by an import that is still running.
    std::filesystem::last_write_time(folder.Path() + ".zarvo.dat.tmp-Young1", notes_written + std::chrono::hours(1));

    window::FormActivate(form.form);

    for (const std::string& name : stale)
        EXPECT_FALSE(Exists(folder.Path() + name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() + name) || Exists(folder.Path() + name)) << name;
    // Clearing the temporary files leaves the real database and collection readable.
    EXPECT_EQ(form.ListTexts(PAGE_A), (std::vector<std::string> { "[x] Alpha", "Amber" }));
}

TEST_F(StartupSequenceTest, DeleteMatchingFilesTakesTheNamesThatMatchTheMaskWithoutCase)
{
    // Each mask is paired with the names that must remain at the top of the scratch folder.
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
        testing_support::TempFolder scratch;
        // "*.*" also takes "no-dot", "*.adf" also takes "b.ADF" because case is ignored, and
        // "?otes.*" takes only "notes.txt"; "sub" and its file are never touched.
        for (const char* name : { "a.adf", "b.ADF", "notes.txt", "no-dot", "sub/inner.adf" })
            WriteFile(scratch.Path() + name, "x");

        window::DeleteMatchingFiles(form.files, scratch.Path(), c.mask);

        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left);
        EXPECT_TRUE(Exists(scratch.Path() + "sub/inner.adf"));
    }
}

TEST_F(StartupSequenceTest, FillsTheCatalogueAndALaterActivationRunsNothing)
{
    WriteCatalogue();
    window::FormActivate(form.form);

    const window::FormState& state = form.form.state;
    EXPECT_EQ(form.ListTexts(PAGE_A), (std::vector<std::string> { "[x] Alpha", "Amber" }));
    EXPECT_EQ(form.ListTexts(PAGE_HASH), std::vector<std::string> { "[x] 1943" });
    EXPECT_EQ(form.label1.Text(), "YOU have 3 of 3 supportet games (if a game checked = you can play it) !");
    // The boxcrc list is filled from the database during start-up and must not change on a second
    // activation.
    EXPECT_EQ(state.boxcrc.size(), 10u);
    EXPECT_EQ(state.boxcrc.front(), "[#]");

    const std::vector<std::string> boxcrc = state.boxcrc;
    // A file placed in ziptmp between the two activations shows whether the second one empties the
    // scratch folder again.
    WriteFile(folder.Path() + "ziptmp/extracted.adf", "x");
    window::FormActivate(form.form);

    // Still 91 lines: the second activation does not append the template again.
    EXPECT_EQ(state.memo1.size(), 91u);
    EXPECT_EQ(state.memo2.size(), 91u);
    EXPECT_EQ(state.boxcrc, boxcrc);
    EXPECT_EQ(form.ListTexts(PAGE_A), (std::vector<std::string> { "[x] Alpha", "Amber" }));
    EXPECT_TRUE(Exists(folder.Path() + "ziptmp/extracted.adf"));
}

TEST_F(StartupSequenceTest, WithTheEmulatorUnusableTheListsAreFilledButDisabled)
{
    WriteCatalogue();
    // With no version reported, the emulator counts as unusable.
    form.version.version = {};

    window::FormActivate(form.form);

    EXPECT_EQ(form.ListTexts(PAGE_A), (std::vector<std::string> { "[x] Alpha", "Amber" }));
    EXPECT_FALSE(form.lists[PAGE_A].Enabled());
    EXPECT_FALSE(form.starts[PAGE_A].Enabled());
    EXPECT_EQ(form.label6.Text(), "WinUAE not correctly installed !\r... please reinstall WinUAE!");
    // The template is built even when the emulator cannot be used.
    EXPECT_EQ(form.form.state.memo1.size(), 91u);
}

TEST_F(StartupSequenceTest, AnErrorEndsTheSequenceAtItsStep)
{
    // The collection file is opened third: the database is open by then, the
    // scratch folder is not emptied and the template is not built.
    WriteFile(folder.Path() + "zarvo.dat", "[G]\r\nGorf=11111111010000A\r\n");
    // A folder named zarvo.sav makes opening the collection fail with platform::IoError.
    WriteFile(folder.Path() + "zarvo.sav/kept.txt", "x");
    WriteFile(folder.Path() + "ziptmp/old.adf", "x");

    EXPECT_THROW(window::FormActivate(form.form), platform::IoError);

    const window::FormState& state = form.form.state;
    EXPECT_TRUE(state.game_db && !state.collection);
    EXPECT_TRUE(Exists(folder.Path() + "ziptmp/old.adf"));
    EXPECT_TRUE(state.boxcrc.empty());
    EXPECT_TRUE(state.memo1.empty());

    // The second activation neither throws nor resumes the steps that were skipped, so the
    // template stays empty.
    EXPECT_NO_THROW(window::FormActivate(form.form));
    // Start-up runs only once, even when that run failed.
    EXPECT_TRUE(state.memo1.empty());
}

// Both bad configuration numbers are collected into one dialog, joined by "\r". The games with bad
// numbers stay listed but unticked, and the good game still works.
TEST_F(StartupSequenceTest, ABadConfigurationNumberIsReportedAndEveryOtherGameStarts)
{
    WriteFile(folder.Path() + "zarvo.dat",
        "[G]\r\nGorf=111111110X0000A\r\nGalaga=22222222010000B\r\n"
        "Gyruss=33333333x10244444444x1020000C\r\n[ROMS]\r\nROMS=3\r\n");
    WriteFile(folder.Path() + "zarvo.sav",
        "[G]\r\nGorf=" + folder.Path() + "gorf.adf\r\nGalaga=" + folder.Path()
            + "galaga.adf\r\nGyruss1=/g/1.adf\r\nGyruss2=/g/2.adf\r\n");
    // The disk files exist, so Gorf stays unticked only because of its configuration number.
    for (const char* file : { "gorf.adf", "galaga.adf", "kick13.rom" })
        WriteFile(folder.Path() + file, "x");

    ASSERT_NO_THROW(window::FormActivate(form.form));

    const std::string database = folder.Path() + "zarvo.dat";
    EXPECT_EQ(form.dialogs.errors,
        std::vector<std::string> { "The game database \"" + database
            + "\" gives the game \"Gorf\" the configuration number \"0X\", which is not a number: the game stays "
              "unticked and cannot be started.\r"
              "The game database \""
            + database
            + "\" gives the game \"Gyruss\" the configuration number \"x1\", which is not a number: the game stays "
              "unticked and cannot be started." });
    // Gorf is listed but unticked although its disk is present, and it still counts toward the
    // total on label1.
    EXPECT_EQ(form.ListTexts(PAGE_G), (std::vector<std::string> { "[x] Galaga", "Gorf", "Gyruss" }));
    EXPECT_EQ(form.label1.Text(), "YOU have 3 of 3 supportet games (if a game checked = you can play it) !");
    ASSERT_EQ(form.form.state.memo2.size(), 91u);

    // Index 0 is Galaga: starting it writes tmp.uae into the program folder and opens it through
    // the shell.
    form.lists[PAGE_G].Select(0);
    window::StartButtonClick(form.form, PAGE_G);
    EXPECT_EQ(form.shell.opened_files, std::vector<std::string> { folder.Path() + "tmp.uae" });
    // Index 1 is Gorf: its start is refused, so the shell gets no second file.
    form.lists[PAGE_G].Select(1);
    window::StartButtonClick(form.form, PAGE_G);
    EXPECT_EQ(form.shell.opened_files.size(), 1u) << "the bad game is not started";
}

TEST_F(StartupSequenceTest, AnUnreadableGameDatabaseIsNamedWithTheWayToGetOne)
{
    // A folder named zarvo.dat cannot be read, so the error names the path, gives the system
    // reason and explains how to get a database.
    WriteFile(folder.Path() + "zarvo.dat/kept.txt", "x");

    try {
        window::FormActivate(form.form);
        ADD_FAILURE() << "no error";
    } catch (const platform::IoError& error) {
        EXPECT_EQ(error.what(),
            "Cannot read \"" + folder.Path()
                + "zarvo.dat\": Is a directory. Replace it with a readable game database, for example one built "
                  "from the TOSEC DAT files of your disks with the program zarvo-dat beside this one (zarvo-dat "
                  "import DAT-FILE...), then restart the program.");
    }
    // The problem reaches the caller only as the exception; no dialog is shown in addition.
    EXPECT_TRUE(form.dialogs.errors.empty()) << "one message only";
}

TEST_F(StartupSequenceTest, AGameDatabaseFarLargerThanAnyImportWritesIsRefusedAtOnce)
{
    // Read whole, such a file held the window for many seconds and took hundreds of
    // megabytes; an import of whole DAT collections writes some 20,000 lines.
    const std::string path = folder.Path() + "zarvo.dat";
    // Each case pairs a way of writing an oversized database with the reason its error must give.
    struct Case {
        const char* name;
        std::function<void()> write;
        std::string reason;
    };
    const Case cases[] = {
        { "600,001 lines",
            [&] {
                std::string sections;
                // 300000 sections of two lines each, plus the "[A]" line, make 600001 lines, which
                // is over the 500000-line limit.
                for (int i = 0; i < 300000; ++i)
                    sections += "[S" + std::to_string(i) + "]\nA=1\n";
                WriteFile(path, "[A]\n" + sections);
            },
            "it holds more than 500000 lines, over the limit" },
        { "70,000,000 bytes",
            [&] {
                WriteFile(path, "[A]\n");
                // 70000000 bytes is over the 67108864-byte limit, so the size alone refuses the
                // file before it is read.
                std::filesystem::resize_file(path, 70000000); // sparse: no disk space taken
            },
            "it holds 70000000 bytes, over the limit of 67108864" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        // A new form for each case, because a form that has already been activated runs nothing on
        // the next activation.
        testing_support::TestForm test(folder.Path());
        try {
            window::FormActivate(test.form);
            ADD_FAILURE() << "no error";
        } catch (const platform::IoError& error) {
            EXPECT_EQ(error.what(),
                "Cannot read \"" + path + "\": " + c.reason
                    + ". Replace it with a readable game database, for example one built from the TOSEC DAT files of "
                      "your disks with the program zarvo-dat beside this one (zarvo-dat import DAT-FILE...), then "
                      "restart the program.");
        }
    }
}

TEST_F(StartupSequenceTest, AfterAFailedStartUpNoHandlerTouchesAStoreThatIsNotOpen)
{
    const std::string DATABASE = "[A]\r\nAlpha=11111111010000A\r\n";
    const std::string COLLECTION = "[A]\r\nAlpha=/g/alpha.adf\r\n";
    // One case per data file: that file is replaced by a folder while the other file keeps valid
    // content.
    const struct {
        const char* name;
        const char* unreadable; ///< the data file that is a folder
        const char* description;
        const char* other; ///< the other data file, which keeps its content
        std::string other_content;
    } cases[] = {
        { "collection file is a folder", "zarvo.sav", "The collection file", "zarvo.dat", DATABASE },
        { "game database is a folder", "zarvo.dat", "The game database", "zarvo.sav", COLLECTION },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder app_folder;
        testing_support::TestForm test(app_folder.Path());
        WriteFile(app_folder.Path() + "zarvo.dat", DATABASE);
        WriteFile(app_folder.Path() + "zarvo.sav", COLLECTION);
        const std::string path = app_folder.Path() + c.unreadable;
        std::filesystem::remove(path);
        WriteFile(path + "/kept.txt", "kept");
        // A folder answer is queued, so that a handler that asked for a folder would get one; the
        // check at the end shows that none asked.
        test.dialogs.folder_answers.push_back(app_folder.Path());

        EXPECT_ANY_THROW(window::FormActivate(test.form));
        const std::string refusal = std::string(c.description) + " \"" + path
            + "\" could not be opened when the program started, so this cannot be done. Remove the cause shown then "
              "and restart the program; no file has been changed.";
        // Add returns the new index, so the handlers have a selected game to act on.
        test.lists[PAGE_A].Select(test.lists[PAGE_A].Add("Alpha"));
        // Each handler must throw std::runtime_error with the refusal text instead of reaching a
        // store that was never opened.
        for (const auto& [handler, run] : std::vector<std::pair<const char*, std::function<void()>>> {
                 { "Scan new !", [&] { window::Button1Click(test.form); } },
                 { "selection", [&] { window::ListClick(test.form, PAGE_A); } },
                 { "start button", [&] { window::StartButtonClick(test.form, PAGE_A); } },
                 { "double-click", [&] { window::ListDblClick(test.form, PAGE_A); } },
             }) {
            SCOPED_TRACE(handler);
            try {
                run();
                ADD_FAILURE() << "no refusal";
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(error.what(), refusal);
            }
        }
        // Closing the window after the failed start-up must not throw.
        EXPECT_NO_THROW(window::FormClose(test.form));

        EXPECT_TRUE(test.dialogs.folder_instructions.empty()) << "no folder is chosen";
        EXPECT_EQ(testing_support::ReadFile(path + "/kept.txt"), "kept");
        // Neither data file is rewritten: the folder keeps its file and the other file keeps its
        // content.
        EXPECT_EQ(testing_support::ReadFile(app_folder.Path() + c.other), c.other_content);
    }
}

} // namespace

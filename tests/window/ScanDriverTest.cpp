/*
 * Tests Button1Click, the scan of a chosen folder tree for disk images and zip archives. Most
 * cases use real temporary folders with a libzip reader; cases that need failures injected use an
 * in-memory file system. A scan asks for a folder, shows a warning, recognises files by their CRC
 * against the database lines in state.boxcrc, rewrites zarvo.sav and refills the letter lists and
 * label1. The cases pin down what gets recorded, which refusals happen before the old collection
 * is touched, how read failures and a closed window end up, and when found disks are saved.
 */
#include "window/ScanDriver.h"

#include "data/CrcText.h"
#include "platform/IoError.h"
#include "platform/linux/LibzipReader.h"
#include "platform/memory/MemoryFileSystem.h"
#include "scanner/Crc32.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestForm.h"
#include "tests/support/ZipFixture.h"
#include "window/Shutdown.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::CrcOf;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;
using testing_support::WriteZip;
using Texts = std::vector<std::string>;

namespace {

// Every scan that gets a folder shows this message first. A cancelled choice or a refusal shows
// only its own message.
const std::string WARNING = "Scan can take a lot of time!...a fast cpu and fast harddisk is recommended";
// The collection before any scan: one game under [Z], also shown on page 26 ('@' + 26 = 'Z'). Its
// presence afterwards shows whether the old collection survived.
const std::string OLD_COLLECTION = "[Z]\r\nZool=/old/zool.adf\r\n\r\n";

// Gives the CRC text of a string's bytes, so a file written with that content matches the database
// entry built from it.
std::string Crc(const std::string& content)
{
    return data::CrcText(CrcOf(content));
}

/// A program folder with a game database, an older collection, and a scan tree.
class ScanDriverTest : public ::testing::Test {
protected:
    // test is built from app.Path(), so app must stay declared before test.
    ScanDriverTest()
        : test(app.Path())
    {
        // Three games: 1943 with one disk, Atlas with three, and Bard, whose config 00 leaves it
        // listed but unticked. ROMS=3 gives the "of 3" in label1.
        WriteFile(app.Path() + "zarvo.dat",
            "[#]\r\n1943=" + Crc("disk 1943")
                + "0100001\r\n"
                  "[A]\r\nAtlas="
                + Crc("atlas 1") + "0103" + Crc("atlas 2") + "0103" + Crc("atlas 3")
                + "010300002\r\n"
                  "[B]\r\nBard="
                + Crc("bard")
                + "0000003\r\n"
                  "[ROMS]\r\nROMS=3\r\n");
        WriteFile(app.Path() + "zarvo.sav", OLD_COLLECTION);
        test.OpenStores();
        // Fills state.boxcrc from every database line, as start-up does, before any scan runs.
        test.form.state.game_db->ListAllLines(test.form.state.boxcrc);
        // The pointer stays valid only while this fixture lives.
        test.form.services.zip = &reader;
        // Page 26 shows the old collection's Zool, so a completed scan is seen by its
        // disappearance.
        test.lists[26].Add("Zool");
    }

    /// Gives the in-memory form `memory` this fixture's game database and opens its
    /// stores, as the start-up does.
    void OpenWithTheDatabase(testing_support::TestForm& memory)
    {
        // The in-memory form gets a copy of the real database file under its own program folder.
        memory.memory_files.AddFile(memory.form.state.app_dir + "zarvo.dat", ReadFile(app.Path() + "zarvo.dat"));
        memory.OpenStores();
        memory.form.state.game_db->ListAllLines(memory.form.state.boxcrc);
    }

    /// The first scan tree: loose images, a disk in an archive's folder, a game
    /// both loose and zipped, and files that match nothing.
    std::string MakeFirstTree()
    {
        // The cases expect 1943 (upper-case .ADF), Atlas disk 1 from its folder, Atlas disk 3 from
        // inside zips/atlas.zip, and Bard from bard.zip. unmatched.adf matches nothing, .hidden/
        // is not entered, and the readme files are no images. That leaves six counted files: the
        // four .adf outside .hidden and the two archives.
        const std::string root = trees.Path() + "first";
        WriteFile(root + "/1943.ADF", "disk 1943");
        WriteFile(root + "/Atlas/atlas-1.adf", "atlas 1");
        WriteFile(root + "/bard.adf", "bard");
        WriteFile(root + "/unmatched.adf", "nothing");
        WriteFile(root + "/.hidden/atlas-2.adf", "atlas 2");
        WriteZip(root + "/bard.zip", { { "Bard.DMS", "bard" } });
        WriteFile(root + "/zips/readme.txt", "");
        WriteZip(
            root + "/zips/atlas.zip", { { "disks/", "" }, { "disks/atlas 3.adf", "atlas 3" }, { "readme.txt", "hi" } });
        return root;
    }

    // However a scan ends, the cursor must be normal again and both buttons enabled.
    void ExpectIdleWindow()
    {
        EXPECT_FALSE(test.dialogs.busy_cursor);
        EXPECT_TRUE(test.button1.Enabled());
        EXPECT_TRUE(test.button2.Enabled());
    }

    TempFolder app;
    TempFolder trees;
    testing_support::TestForm test;
    platform::linux_desktop::LibzipReader reader;
};

} // namespace

TEST_F(ScanDriverTest, ScanRecordsEveryFoundDiskAndRefillsTheLists)
{
    const std::string root = MakeFirstTree();
    test.form.state.disk_number = "4";
    // Each queued answer is used by one folder dialog. With none queued, the choice ends as
    // cancelled, as the cancel case shows.
    test.dialogs.folder_answers.push_back(root);

    // On the window's thread alone, as first written, which fixes the event pumps.
    window::Button1Click(test.form, { false, false });

    EXPECT_EQ(test.dialogs.folder_instructions, Texts { "choose a Directory !" });
    EXPECT_EQ(test.dialogs.messages, Texts { WARNING });
    // Loose images in sorted order, then archives; the zipped copy of Bard replaces the loose one.
    EXPECT_EQ(ReadFile(app.Path() + "zarvo.sav"),
        "[#]\r\n1943=" + root
            + "/1943.ADF\r\n\r\n"
              "[A]\r\nAtlas1="
            + root
            + "/Atlas/atlas-1.adf\r\n"
              "Atlas3=atlas 3.adf*"
            + root
            + "/zips/atlas.zip\r\n\r\n"
              "[B]\r\nBard=Bard.DMS*"
            + root + "/bard.zip\r\n\r\n");
    // Atlas disks 1 and 3 still merge into one ticked row. Bard stays unticked and Zool is gone
    // from page 26.
    EXPECT_EQ(test.ListTexts(0), Texts { "[x] 1943" });
    EXPECT_EQ(test.ListTexts(1), Texts { "[x] Atlas" });
    EXPECT_EQ(test.ListTexts(2), Texts { "Bard" });
    EXPECT_EQ(test.ListTexts(26), Texts {});
    EXPECT_EQ(test.label1.Text(), "YOU have 3 of 3 supportet games (if a game checked = you can play it) !");
    // Six files counted and all six done: four loose images and two archives.
    EXPECT_EQ(test.gauge4.MaxValue(), 6);
    EXPECT_EQ(test.gauge4.Progress(), 6);
    EXPECT_EQ(test.events.count, 4 * 2 * 10); // four small images: one block and the empty read each
    ExpectIdleWindow();
}

TEST_F(ScanDriverTest, SecondScanAlsoGoesThroughTheFirstScansFiles)
{
    const std::string first = MakeFirstTree();
    const std::string second = trees.Path() + "second";
    WriteFile(second + "/atlas-2.adf", "atlas 2");
    test.dialogs.folder_answers.push_back(first);
    test.dialogs.folder_answers.push_back(second + "/");

    // The second scan rewrites the collection with the first tree's disks plus Atlas disk 2 from
    // the second folder. The trailing slash of the second answer does not double in the stored
    // path.
    window::Button1Click(test.form);
    window::Button1Click(test.form);

    EXPECT_EQ(ReadFile(app.Path() + "zarvo.sav"),
        "[#]\r\n1943=" + first
            + "/1943.ADF\r\n\r\n"
              "[A]\r\nAtlas1="
            + first
            + "/Atlas/atlas-1.adf\r\n"
              "Atlas2="
            + second
            + "/atlas-2.adf\r\n"
              "Atlas3=atlas 3.adf*"
            + first
            + "/zips/atlas.zip\r\n\r\n"
              "[B]\r\nBard=Bard.DMS*"
            + first + "/bard.zip\r\n\r\n");
    // Seven files: the first tree's six plus atlas-2.adf.
    EXPECT_EQ(test.gauge4.MaxValue(), 7);
    // state.box holds one entry per found disk: 1943, Atlas1, Atlas2, Atlas3 and Bard.
    EXPECT_EQ(test.form.state.box.size(), 5u);
    EXPECT_EQ(test.ListTexts(1), Texts { "[x] Atlas" });
    ExpectIdleWindow();
}

TEST_F(ScanDriverTest, CancelledFolderChoiceChangesNothingButTheGauge)
{
    // A gauge left mid-way: cancelling resets its progress to 0 but keeps its maximum.
    test.gauge4.SetMaxValue(10);
    test.gauge4.SetProgress(5);

    // No folder answer is queued, so the choice is cancelled.
    window::Button1Click(test.form);

    EXPECT_EQ(test.dialogs.messages, Texts { "Scan abortet" });
    EXPECT_EQ(test.gauge4.Progress(), 0);
    EXPECT_EQ(test.gauge4.MaxValue(), 10);
    EXPECT_EQ(ReadFile(app.Path() + "zarvo.sav"), OLD_COLLECTION);
    EXPECT_EQ(test.ListTexts(26), Texts { "Zool" });
    ExpectIdleWindow();
}

TEST_F(ScanDriverTest, AChosenFolderWithALineBreakIsRefusedBeforeAnythingIsDeleted)
{
    // Its path would go into every collection line and add lines of its own.
    for (const char* name : { "root\n[X]\nXploit=evil", "root\r[X]" }) {
        SCOPED_TRACE(name);
        // The line break is part of the folder's own name, which Linux file names allow.
        const std::string root = trees.Path() + name;
        WriteFile(root + "/1943.adf", "disk 1943");
        // Messages are cleared each round so each case checks only its own.
        test.dialogs.messages.clear();
        test.dialogs.folder_answers.push_back(root);

        window::Button1Click(test.form);

        EXPECT_EQ(test.dialogs.messages,
            Texts { "The chosen folder \"" + root
                + "\" holds a line break in its path, which cannot stand in the collection file. Scan abortet" });
        EXPECT_EQ(ReadFile(app.Path() + "zarvo.sav"), OLD_COLLECTION);
        // Nothing was scanned: state.box stays empty, and the old collection and page 26 are
        // unchanged.
        EXPECT_TRUE(test.form.state.box.empty());
        EXPECT_EQ(test.ListTexts(26), Texts { "Zool" });
        ExpectIdleWindow();
    }
}

TEST_F(ScanDriverTest, WithoutAGameDatabaseTheScanIsRefusedBeforeAnythingIsDeleted)
{
    // Nothing could be recognised: the scan would only empty the collection.
    struct Case {
        const char* name;
        const char* database; ///< nullptr: no file
    };
    // A missing file, an empty one and one with only a [ROMS] section are each refused the same
    // way.
    for (const Case c :
        { Case { "missing", nullptr }, Case { "empty", "" }, Case { "no game in it", "[ROMS]\r\nROMS=0\r\n" } }) {
        SCOPED_TRACE(c.name);
        const std::string path = app.Path() + "zarvo.dat";
        std::filesystem::remove(path);
        if (c.database != nullptr)
            WriteFile(path, c.database);
        // Replaces the database store and refills boxcrc, so the refusal follows from the database
        // as start-up would read it.
        test.form.state.game_db = std::make_unique<data::IniStore>(test.files, path);
        test.form.state.boxcrc.clear();
        test.form.state.game_db->ListAllLines(test.form.state.boxcrc);
        test.dialogs.messages.clear();
        test.dialogs.folder_answers.push_back(MakeFirstTree());

        window::Button1Click(test.form);

        ASSERT_EQ(test.dialogs.messages.size(), 1u);
        EXPECT_NE(test.dialogs.messages[0].find(path), std::string::npos) << test.dialogs.messages[0];
        EXPECT_NE(test.dialogs.messages[0].find("zarvo-dat import"), std::string::npos) << test.dialogs.messages[0];
        // The refusal comes before the folder dialog, so the queued answer is still there and is
        // cleared below for the next case.
        EXPECT_EQ(test.dialogs.folder_answers.size(), 1u) << "no folder is asked for";
        test.dialogs.folder_answers.clear();
        EXPECT_EQ(ReadFile(app.Path() + "zarvo.sav"), OLD_COLLECTION);
        EXPECT_EQ(test.ListTexts(26), Texts { "Zool" });
        ExpectIdleWindow();
    }
}

TEST_F(ScanDriverTest, FirstScanOfAnEmptyTreeLeavesNoCollectionFile)
{
    // trees holds no files yet, so the scan finds nothing.
    test.dialogs.folder_answers.push_back(trees.Path());

    window::Button1Click(test.form);

    // The old collection is removed and no new one is written. Every page is emptied, Zool's page
    // included.
    EXPECT_FALSE(Exists(app.Path() + "zarvo.sav"));
    EXPECT_EQ(test.gauge4.MaxValue(), 0);
    for (std::size_t page = 0; page < window::LETTER_PAGE_COUNT; ++page)
        EXPECT_EQ(test.lists[page].Count(), 0) << page;
    EXPECT_EQ(test.label1.Text(), "YOU have 0 of 3 supportet games (if a game checked = you can play it) !");
    EXPECT_EQ(test.dialogs.messages, Texts { WARNING });
}

TEST_F(ScanDriverTest, DamagedArchiveIsReportedAndTheScanGoesOn)
{
    const std::string root = trees.Path() + "damaged";
    // This file begins with "PK" but is no archive. It sorts before sub/, so the scan must go on
    // past its failure to reach bard.zip.
    WriteFile(root + "/a-broken.zip", "PK this is no archive");
    WriteZip(root + "/sub/bard.zip", { { "bard.adf", "bard" } });
    test.dialogs.folder_answers.push_back(root);

    window::Button1Click(test.form);

    EXPECT_EQ(test.dialogs.messages,
        (Texts { WARNING, "Cannot read the zip archive \"" + root + "/a-broken.zip\": Not a zip archive" }));
    // A disk inside an archive is stored as the entry name, '*', then the archive's path.
    EXPECT_EQ(ReadFile(app.Path() + "zarvo.sav"), "[B]\r\nBard=bard.adf*" + root + "/sub/bard.zip\r\n\r\n");
    // Both archives count as processed, the broken one included.
    EXPECT_EQ(test.gauge4.Progress(), 2);
    ExpectIdleWindow();
}

TEST_F(ScanDriverTest, ClosingTheWindowDuringTheScanStopsItAtTheNextPump)
{
    struct Case {
        const char* name;
        bool close_form; ///< the window's close handler runs and releases the stores
    };
    for (const Case c : { Case { "stop asked", false }, Case { "window closed, stores released", true } }) {
        SCOPED_TRACE(c.name);
        // Each case gets a form of its own in a fresh folder, because the close handler releases
        // its stores. The fresh folder has no zarvo.sav, so any file found there afterwards was
        // written by the scan.
        TempFolder app_folder;
        WriteFile(app_folder.Path() + "zarvo.dat", ReadFile(app.Path() + "zarvo.dat"));
        testing_support::TestForm form(app_folder.Path());
        form.OpenStores();
        form.form.state.game_db->ListAllLines(form.form.state.boxcrc);
        form.form.services.zip = &reader;
        form.lists[26].Add("Zool");
        form.dialogs.folder_answers.push_back(MakeFirstTree());
        // Runs at each event pump. The first pump either sets stop_requested, or closes the window
        // and frees the collection and database stores.
        form.events.on_process = [&form, &c] {
            if (!c.close_form) {
                form.form.state.stop_requested = true;
                return;
            }
            window::FormClose(form.form);
            form.form.state.collection.reset();
            form.form.state.game_db.reset();
        };

        window::Button1Click(form.form);

        // Only one pump happens: the scan stops there, before any file is counted or a list is
        // refilled.
        EXPECT_EQ(form.events.count, 1);
        EXPECT_EQ(form.gauge4.Progress(), 0);
        EXPECT_EQ(form.ListTexts(26), Texts { "Zool" });
        EXPECT_FALSE(Exists(app_folder.Path() + "zarvo.sav"));
        EXPECT_FALSE(form.dialogs.busy_cursor);
        EXPECT_TRUE(form.button1.Enabled());
        EXPECT_TRUE(form.button2.Enabled());
    }
}

TEST_F(ScanDriverTest, UnreadableImagesAreSkippedAndListedInOneBoxAtTheEnd)
{
    struct Case {
        const char* name;
        int unreadable; ///< images that cannot be read, besides the two of every case
        std::string box_end; ///< how the box ends
    };
    // Twelve failures sort as 1943.adf, atlas-1.adf, then c-00 to c-09. The box shows the first
    // ten, ending at c-07, then "and 2 more" for c-08 and c-09.
    const Case cases[] = {
        { "two", 0, "Cannot read \"/games/atlas-1.adf\": Input/output error" },
        { "twelve: the first ten and the count", 10,
            "Cannot read \"/games/c-07.adf\": Input/output error\rand 2 more" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestForm memory;
        OpenWithTheDatabase(memory);
        platform::memory::MemoryFileSystem& files = memory.memory_files;
        files.AddFile("/games/1943.adf", "disk 1943");
        // unopenable makes a file fail when opened, reported as "Permission denied". unreadable
        // makes it fail when read, reported as "Input/output error".
        files.unopenable.insert("/games/1943.adf");
        files.AddFile("/games/atlas-1.adf", "atlas 1");
        files.unreadable.insert("/games/atlas-1.adf");
        for (int i = 0; i < c.unreadable; ++i) {
            // The single-digit suffix keeps c-00 to c-09 in sorted order only while i stays below
            // ten.
            const std::string path = "/games/c-0" + std::to_string(i) + ".adf";
            files.AddFile(path, "c");
            files.unreadable.insert(path);
        }
        files.AddFile("/games/later/bard.adf", "bard");
        memory.dialogs.folder_answers.push_back("/games");

        window::Button1Click(memory.form);

        EXPECT_EQ(files.Content("/zarvo/zarvo.sav"), "[B]\r\nBard=/games/later/bard.adf\r\n\r\n");
        EXPECT_EQ(memory.ListTexts(2), Texts { "Bard" });
        // Progress counts every image, failed or not: 1943, atlas-1, bard and each c file.
        EXPECT_EQ(memory.gauge4.Progress(), 3 + c.unreadable);
        // Exactly two messages are expected: the warning and one box for all failures, with no
        // error dialog.
        ASSERT_EQ(memory.dialogs.messages.size(), 2u);
        const std::string box = memory.dialogs.messages[1];
        // Lines in the box are separated by '\r'. The first line names how many images failed.
        EXPECT_EQ(box.substr(0, box.find('\r')),
            "Could not read " + std::to_string(2 + c.unreadable) + " disk images; the scan went on without them:");
        EXPECT_NE(box.find("\rCannot open \"/games/1943.adf\": Permission denied\r"), std::string::npos) << box;
        EXPECT_EQ(box.substr(box.size() - c.box_end.size()), c.box_end) << box;
        EXPECT_TRUE(memory.dialogs.errors.empty());
        EXPECT_FALSE(memory.dialogs.busy_cursor);
    }
}

TEST_F(ScanDriverTest, AnImageWithoutReadPermissionIsSkipped)
{
    // Root ignores the mode bits, so chmod 0 would not stop the read.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string root = trees.Path() + "locked";
    WriteFile(root + "/1943.adf", "disk 1943");
    WriteFile(root + "/bard.adf", "bard");
    ASSERT_EQ(::chmod((root + "/1943.adf").c_str(), 0), 0);
    test.dialogs.folder_answers.push_back(root);

    window::Button1Click(test.form);

    EXPECT_EQ(ReadFile(app.Path() + "zarvo.sav"), "[B]\r\nBard=" + root + "/bard.adf\r\n\r\n");
    // With a single failure the box uses "1 disk image" and "it".
    EXPECT_EQ(test.dialogs.messages,
        (Texts { WARNING,
            "Could not read 1 disk image; the scan went on without it:\rCannot open \"" + root
                + "/1943.adf\": Permission denied" }));
}

TEST_F(ScanDriverTest, AFoundDiskIsSavedWithinTheIntervalWhileOnlyUnknownFilesFollow)
{
    // A kill must lose at most a quarter of a second of found disks, however long
    // the files that match nothing take after the last one found.
    struct Case {
        const char* name;
        bool overlapped;
    };
    for (const Case c : { Case { "on the window's thread", false }, Case { "read ahead", true } }) {
        SCOPED_TRACE(c.name);
        testing_support::TestForm memory;
        OpenWithTheDatabase(memory);
        // bard.adf sorts before x100 to x139, so the only found disk comes first and 40 unknown
        // files follow.
        memory.memory_files.AddFile("/games/bard.adf", "bard"); // sorted first
        constexpr int UNKNOWN = 40;
        for (int i = 0; i < UNKNOWN; ++i)
            memory.memory_files.AddFile("/games/x" + std::to_string(100 + i) + ".adf", "unknown " + std::to_string(i));
        memory.dialogs.folder_answers.push_back("/games");
        // Each event pump takes 10 ms; the scan pumps at least once per file.
        const std::string path = "/zarvo/zarvo.sav";
        std::string before_last_file = "(not reached)";
        // Each pump moves the form's clock 10 ms. When progress reaches 40, meaning every file but
        // the last is done, the collection file is captured. By then at least 400 ms have passed,
        // beyond the quarter-second interval, so Bard must already be saved.
        memory.events.on_process = [&] {
            memory.clock.now += std::chrono::milliseconds(10);
            if (memory.gauge4.Progress() == UNKNOWN && before_last_file == "(not reached)")
                before_last_file = memory.memory_files.IsFile(path) ? memory.memory_files.Content(path) : "(none)";
        };

        window::Button1Click(memory.form, { c.overlapped, false });

        // The save must come before the end, both on the window's thread and with read-ahead.
        EXPECT_EQ(before_last_file, "[B]\r\nBard=/games/bard.adf\r\n\r\n");
        EXPECT_EQ(memory.memory_files.Content(path), "[B]\r\nBard=/games/bard.adf\r\n\r\n");
    }
}

TEST_F(ScanDriverTest, ACollectionFileThatCannotBeSavedEndsTheScanWithTheWindowRestored)
{
    struct Case {
        const char* name;
        int pump_ms; ///< how far the clock moves at each event pump
        bool stops_early; ///< the failed save ends the scan before its last file
    };
    const Case cases[] = {
        { "the save at the end", 0, false },
        { "a save while files that match nothing follow", 10, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestForm memory;
        OpenWithTheDatabase(memory);
        memory.memory_files.AddFile("/games/bard.adf", "bard");
        for (int i = 0; i < 20; ++i)
            memory.memory_files.AddFile("/games/x" + std::to_string(100 + i) + ".adf", "unknown " + std::to_string(i));
        // Every replace of the collection file fails as if the disk were full.
        memory.memory_files.failing_replaces["/zarvo/zarvo.sav"]
            = platform::memory::MemoryFileSystem::ReplaceFailure::DiskFull;
        memory.dialogs.folder_answers.push_back("/games");
        // At 0 ms per pump the clock never reaches the interval, so the only save is the one at
        // the end. At 10 ms an interval save falls among the unknown files and ends the scan
        // there.
        memory.events.on_process = [&] { memory.clock.now += std::chrono::milliseconds(c.pump_ms); };

        // The failure leaves Button1Click as platform::IoError, yet the cursor and buttons must
        // still be restored.
        EXPECT_THROW(window::Button1Click(memory.form, { false, false }), platform::IoError);

        EXPECT_EQ(memory.gauge4.Progress() < memory.gauge4.MaxValue(), c.stops_early);
        // After the failed replace, no collection file exists.
        EXPECT_FALSE(memory.memory_files.IsFile("/zarvo/zarvo.sav"));
        EXPECT_FALSE(memory.dialogs.busy_cursor);
        EXPECT_TRUE(memory.button1.Enabled());
        EXPECT_TRUE(memory.button2.Enabled());
    }
}

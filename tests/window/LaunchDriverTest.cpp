/*
 * Drives LaunchSelectedGame on a TestForm that is backed by in-memory files and fake zip, archive,
 * dialog, window and shell services. It checks the configuration file that the emulator would be
 * given. The LaunchDriverTest fixture writes the game database and collection, opens the stores,
 * selects the game on page G and captures the configuration when the shell opens it, before the
 * driver deletes it. Its cases cover disk lookup and extraction, more than four disks, early
 * stops, hard-drive starts, refusal and reentry. LaunchDriverScanTest instead scans real files
 * with the real zip reader and starts what the scan recorded.
 */
#include "window/LaunchDriver.h"

#include "data/CrcText.h"
#include "data/GameEntry.h"
#include "launcher/ConfigTemplate.h"
#include "launcher/UnpackGameArchive.h"
#include "platform/linux/LibzipReader.h"
#include "scanner/Crc32.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestForm.h"
#include "tests/support/TestPrograms.h"
#include "tests/support/ZipFixture.h"
#include "window/ScanDriver.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>

namespace {

using launcher::DeleteFolderTree;
using Lines = std::vector<std::pair<std::string, std::string>>;

// Index of page "G" in the form's per-page lists, start buttons and status labels.
constexpr int PAGE_G = 7;
// Entries in the form the database stores: an 8-digit CRC text per disk, then more digits, then a
// 5-character tail. The two characters right after the first CRC are the configuration number, as
// the cases with 00, 20 and x1 below show.
constexpr const char* SINGLE_01 = "0123ABCD0100042";
// Multi-disk entries repeat a CRC plus four digits for each disk before the tail.
constexpr const char* TWO_02 = "0123ABCD020289EF4567020200042";
constexpr const char* THREE_01 = "0123ABCD0103111111110103222222220103"
                                 "00042";

/// A program folder with "kick13.rom" and "kick30.rom" (no "kick20.rom"), the
/// template built, and one game "Game" to be started from page "G".
class LaunchDriverTest : public ::testing::Test {
protected:
    // Builds the template into memo1 and memo2 before any launch, since stopped attempts are
    // checked by comparing the two. Only kick13 and kick30 exist, so a configuration that needs
    // kick20 stops.
    LaunchDriverTest()
    {
        launcher::BuildConfigTemplate(form().state.memo1, form().state.memo2);
        WriteFile(app + "kick13.rom", "rom");
        WriteFile(app + "kick30.rom", "rom");
        // Gives ziptmp a file, so that the folder where extracted disks go exists in memory.
        WriteFile(app + "ziptmp/.keep", "");
        // Copies the configuration at the moment it is opened, because the driver deletes tmp.uae
        // after the wait and a later read would find nothing.
        test_form.shell.on_open_file = [this](const std::string& path) { opened_config = ReadFile(path); };
    }

    window::Form& form() { return test_form.form; }
    void WriteFile(const std::string& path, const std::string& content) { files.AddFile(path, content); }
    std::string ReadFile(const std::string& path) const { return files.Content(path); }
    bool Exists(const std::string& path) { return files.IsFile(path); }
    // Status label of page G, where the driver writes its outcome.
    platform::memory::MemoryLabel& Status() { return test_form.statuses[PAGE_G]; }

    /// `text` with every "$A" replaced by the program folder.
    std::string Expand(std::string text) const
    {
        // Each replacement searches on from where the program folder was inserted, so "$Ax/$Ay"
        // becomes the program folder + "x/" + the program folder + "y".
        for (std::size_t at = text.find("$A"); at != std::string::npos; at = text.find("$A", at))
            text.replace(at, 2, app);
        return text;
    }

    /// Writes the game's entry (none when empty) and its collection lines, creates
    /// `files`, opens the stores and selects "Game".
    void Prepare(const std::string& entry, const Lines& collection, const std::vector<std::string>& files)
    {
        // An empty `entry` leaves the game out of [G], so the game has no entry at all; the [ROMS]
        // section is written every time.
        WriteFile(app + "zarvo.dat", (entry.empty() ? "" : "[G]\r\nGame=" + entry + "\r\n") + "[ROMS]\r\nROMS=1\r\n");
        std::string sav = "[G]\r\n";
        for (const auto& [key, value] : collection)
            sav += key + "=" + Expand(value) + "\r\n";
        WriteFile(app + "zarvo.sav", sav);
        for (const std::string& file : files)
            WriteFile(Expand(file), "disk");
        // The stores are opened only after all of this case's files are written, so they read this
        // case's data.
        test_form.OpenStores();
        // Add returns the new row's index, which is then selected; the callers clear the list
        // first, so "Game" is the only row.
        test_form.lists[PAGE_G].Select(test_form.lists[PAGE_G].Add("Game"));
    }

    void Launch() { window::LaunchSelectedGame(form(), "G", test_form.lists[PAGE_G], Status()); }

    /// Line `index` of the configuration the emulator was given.
    std::string ConfigLine(int index) const
    {
        std::istringstream in(opened_config);
        std::string line;
        // Reads index + 1 lines, so index 30 gives the floppy0= line and 34 the nr_floppies= line.
        for (int i = 0; i <= index; ++i)
            std::getline(in, line);
        // On an empty line, size - 1 wraps to npos and substr returns the empty string rather than
        // failing.
        return line.substr(0, line.size() - 1); // without its CR
    }

    /// The configuration's lines behind the 91 of the template.
    std::vector<std::string> LinesBehindTheTemplate() const
    {
        std::istringstream in(opened_config);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(0, line.size() - 1));
        return lines.size() > 91 ? std::vector<std::string>(lines.begin() + 91, lines.end())
                                 : std::vector<std::string> {};
    }

    std::vector<std::string> ExtractionTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& e : zip.extractions)
            texts.push_back(e.entry_name + " from " + e.archive_path + " to " + e.target_folder);
        return texts;
    }

    testing_support::TestForm test_form;
    // These references are declared after test_form, so they bind to a form that is already
    // constructed.
    platform::memory::MemoryFileSystem& files = test_form.memory_files;
    platform::memory::MemoryZipReader& zip = test_form.zip;
    // The program folder ends in a separator, so file names are appended to it directly.
    const std::string app = testing_support::TestForm::MEMORY_APP_DIR;
    // Empty until the shell opens a file; the tests clear it before each launch, so a launch that
    // opens nothing leaves it empty.
    std::string opened_config;
};

TEST_F(LaunchDriverTest, ResolvesAndExtractsTheDisksThatTheEmulatorGets)
{
    struct Case {
        const char* name;
        std::string entry;
        Lines collection;
        std::vector<std::string> files; ///< existing files, "$A" = program folder
        std::vector<std::string> floppies; ///< expected floppy0= .. floppy3= values
        std::string drives;
        std::vector<std::string> extractions; ///< "entry from archive to folder"
        std::vector<std::string> messages;
    };
    // A loose disk passes through unchanged. A recorded path that no longer exists leaves floppy0
    // empty, unless a key "Game1" exists, whose path is taken without a check. In multi-disk games
    // each drive still gets its recorded path, missing or not, and nr_floppies is 2 in both cases
    // with a missing disk.
    const Case cases[] = {
        { "loose single disk", SINGLE_01, { { "Game", "$Adisks/game.adf" } }, { "$Adisks/game.adf" },
            { "$Adisks/game.adf", "", "", "" }, "1", {}, {} },
        { "moved single disk, no disk key 1", SINGLE_01, { { "Game", "$Agone.adf" } }, {}, { "", "", "", "" }, "1", {},
            {} },
        { "moved single disk takes disk key 1 untested", SINGLE_01,
            { { "Game", "$Agone.adf" }, { "Game1", "$Aalso-gone.adf" } }, {}, { "$Aalso-gone.adf", "", "", "" }, "1",
            {}, {} },
        { "three disks, the third missing", THREE_01,
            { { "Game1", "$Ad/1.adf" }, { "Game2", "$Ad/2.adf" }, { "Game3", "$Ad/3.adf" }, { "Game4", "$Ad/4.adf" } },
            { "$Ad/1.adf", "$Ad/2.adf", "$Ad/4.adf" }, { "$Ad/1.adf", "$Ad/2.adf", "$Ad/3.adf", "" }, "2", {}, {} },
        { "two disks, the first missing", TWO_02, { { "Game1", "$Ae/1.adf" }, { "Game2", "$Ae/2.adf" } },
            { "$Ae/2.adf" }, { "$Ae/1.adf", "$Ae/2.adf", "", "" }, "2", {}, {} },
        { "zipped single disk", SINGLE_01, { { "Game", "game.adf*$Azips/game.zip" } }, { "$Azips/game.zip" },
            { "$Aziptmp/game.adf", "", "", "" }, "1", { "game.adf from $Azips/game.zip to $Aziptmp/" }, {} },
        { "archive without the entry", SINGLE_01, { { "Game", "game.adf*$Azips/bad.zip" } }, { "$Azips/bad.zip" },
            { "$Aziptmp/game.adf", "", "", "" }, "1", { "game.adf from $Azips/bad.zip to $Aziptmp/" },
            { "no entry game.adf in bad.zip" } },
        { "two disks in two archives", TWO_02, { { "Game1", "a.adf*$Azips/a.zip" }, { "Game2", "b.adf*$Azips/b.zip" } },
            { "$Azips/a.zip", "$Azips/b.zip" }, { "$Aziptmp/a.adf", "$Aziptmp/b.adf", "", "" }, "2",
            { "a.adf from $Azips/a.zip to $Aziptmp/", "b.adf from $Azips/b.zip to $Aziptmp/" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake services keep their records across cases, so each record is cleared before the
        // case runs.
        zip.extractions.clear();
        test_form.dialogs.messages.clear();
        test_form.lists[PAGE_G].Clear();
        // Extraction from bad.zip reports this problem: the driver shows it as a dialog message
        // and still hands the target path to the emulator.
        zip.problems = { { Expand("$Azips/bad.zip"), "no entry game.adf in bad.zip" } };
        Prepare(c.entry, c.collection, c.files);
        opened_config.clear();

        Launch();

        // A launch that reaches the emulator leaves the status as "Status:".
        EXPECT_EQ(Status().Text(), "Status:");
        for (int disk = 0; disk < 4; ++disk)
            EXPECT_EQ(ConfigLine(30 + disk), "floppy" + std::to_string(disk) + "=" + Expand(c.floppies[disk]));
        EXPECT_EQ(ConfigLine(34), "nr_floppies=" + c.drives);
        std::vector<std::string> expected_extractions;
        for (const std::string& text : c.extractions)
            expected_extractions.push_back(Expand(text));
        EXPECT_EQ(ExtractionTexts(), expected_extractions);
        EXPECT_EQ(test_form.dialogs.messages, c.messages);
        // The configuration file is already gone when LaunchSelectedGame returns.
        EXPECT_FALSE(Exists(app + "tmp.uae")) << "deleted after the wait";
    }
}

// The entry of a game of `disks` disks, configuration 05, disk k's CRC 0000000k.
std::string EntryOf(int disks)
{
    // Disk k gets the CRC k, so the extraction check below can read back which disk was extracted.
    std::vector<std::uint32_t> crcs;
    for (int disk = 1; disk <= disks; ++disk)
        crcs.push_back(static_cast<std::uint32_t>(disk));
    return data::MakeGameEntry(crcs, "05", "00042");
}

TEST_F(LaunchDriverTest, AGameOfMoreThanFourDisksFillsTheDrivesAndHandsEveryDiskToTheSwapList)
{
    struct Case {
        const char* name;
        int disks;
        int found; ///< disks 1 .. found exist; the later ones are recorded but gone
        int zipped; ///< this disk lies in an archive (0: none)
        int drives; ///< the drive count
        int swapped; ///< disks 1 .. swapped go into the swap list
    };
    // When found is below disks, the disks after `found` exist only in the collection; `zipped`
    // names the one disk that is kept in z.zip.
    const Case cases[] = {
        { "four disks: the template alone", 4, 4, 0, 4, 0 },
        { "five disks", 5, 5, 0, 4, 5 },
        { "six disks, the sixth zipped", 6, 6, 6, 4, 6 },
        { "ten disks, the second zipped", 10, 10, 2, 4, 10 },
        { "twenty disks, the twentieth zipped", 20, 20, 20, 4, 20 },
        { "six disks, the third gone", 6, 2, 0, 2, 2 },
        { "six disks, the sixth gone", 6, 5, 0, 4, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own, so that no disk of an earlier case is found.
        const std::string folder = "$A" + std::string(c.name) + "/";
        // The value recorded in the collection: a zipped disk as "k.adf*" + folder + "z.zip", any
        // other as folder + "k.adf", both still with "$A".
        const auto recorded = [&](int disk) {
            return disk == c.zipped ? std::to_string(disk) + ".adf*" + folder + "z.zip"
                                    : folder + std::to_string(disk) + ".adf";
        };
        // The path the emulator should get: the extracted copy in ziptmp for the zipped disk, the
        // recorded path for any other, expanded.
        const auto handed_over = [&](int disk) {
            return Expand(disk == c.zipped ? "$Aziptmp/" + std::to_string(disk) + ".adf" : recorded(disk));
        };
        zip.extractions.clear();
        test_form.lists[PAGE_G].Clear();
        Lines collection;
        std::vector<std::string> existing;
        for (int disk = 1; disk <= c.disks; ++disk) {
            collection.push_back({ "Game" + std::to_string(disk), recorded(disk) });
            // Only disks up to `found` exist; for the zipped disk the archive is created, not the
            // image.
            if (disk <= c.found)
                existing.push_back(disk == c.zipped ? folder + "z.zip" : recorded(disk));
        }
        Prepare(EntryOf(c.disks), collection, existing);
        opened_config.clear();

        Launch();

        EXPECT_EQ(Status().Text(), "Status:");
        // For "six disks, the third gone", drives is 2, so drives 0 to 2 get disks 1 to 3, the
        // third as recorded though missing, and drive 3 stays empty.
        for (int drive = 0; drive < 4; ++drive) {
            // A gone disk is handed to its drive as read, as for up to four disks.
            const std::string value = drive < c.drives + 1 && drive < c.disks ? handed_over(drive + 1) : "";
            EXPECT_EQ(ConfigLine(30 + drive), "floppy" + std::to_string(drive) + "=" + value);
        }
        // In these cases nr_floppies is the smaller of four and `found`.
        EXPECT_EQ(ConfigLine(34), "nr_floppies=" + std::to_string(c.drives));
        std::vector<std::string> swap_list;
        // The swap list holds disks 1 to `swapped` as diskimage0 onward, each with the path handed
        // over; the four-disk case has no swap list.
        for (int disk = 1; disk <= c.swapped; ++disk)
            swap_list.push_back("diskimage" + std::to_string(disk - 1) + "=" + handed_over(disk));
        EXPECT_EQ(LinesBehindTheTemplate(), swap_list);
        // One extraction when the zipped disk is among the found ones, none otherwise. In "six
        // disks, the sixth zipped", disk 6 is extracted although it appears only in the swap list.
        ASSERT_EQ(zip.extractions.size(), c.zipped > 0 && c.zipped <= c.found ? 1u : 0u);
        // EntryOf gave disk k the CRC k, so the extraction must check the zipped disk's own
        // number.
        if (!zip.extractions.empty()) {
            EXPECT_EQ(zip.extractions[0].crc32, static_cast<std::uint32_t>(c.zipped)) << "the disk's own CRC-32";
        }
    }
}

TEST_F(LaunchDriverTest, OutcomesThatStopBeforeTheEmulatorShowInTheStatusLabel)
{
    struct Case {
        const char* name;
        std::string entry;
        Lines collection;
        bool select;
        std::string status;
        std::size_t extractions;
    };
    // A missing or too short entry counts as no game. Configuration 00 stops before any
    // extraction. Configuration 20 extracts first and then stops on the absent kick20.rom, hence
    // its single extraction.
    const Case cases[] = {
        { "nothing selected", SINGLE_01, { { "Game", "$Azips/g.zip" } }, false, "Status: no game selectet !", 0 },
        { "game without an entry", "", { { "Game", "$Azips/g.zip" } }, true, "Status: no game selectet !", 0 },
        { "entry shorter than nine characters", "01234567", { { "Game", "$Azips/g.zip" } }, true,
            "Status: no game selectet !", 0 },
        { "zipped disk of a game without configuration", "0123ABCD0000042", { { "Game", "g.adf*$Azips/g.zip" } }, true,
            "Status: no config availible !", 0 },
        { "missing Kickstart file after extraction", "0123ABCD2000042", { { "Game", "g.adf*$Azips/g.zip" } }, true,
            "Status: kick20.rom not found !", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zip.extractions.clear();
        test_form.lists[PAGE_G].Clear();
        // Set before every case, so each expected text has to come from this attempt.
        Status().SetText("Status :");
        Prepare(c.entry, c.collection, { "$Azips/g.zip" });
        if (!c.select)
            test_form.lists[PAGE_G].Select(-1);

        Launch();

        EXPECT_EQ(Status().Text(), c.status);
        EXPECT_EQ(zip.extractions.size(), c.extractions);
        EXPECT_TRUE(test_form.shell.opened_files.empty());
        EXPECT_FALSE(Exists(app + "tmp.uae"));
        // The two template copies still agree after a stopped attempt.
        EXPECT_EQ(form().state.memo1, form().state.memo2);
    }
}

// A WHDLoad game starts from hard drives instead of a floppy: the template's
// lines with fast memory and no disk, then the two folders and the quit key;
// a zipped archive is taken out of its zip first, as a zipped disk is.
TEST_F(LaunchDriverTest, AWhdloadGameStartsFromHardDrivesWithFastMemory)
{
    // A hard-drive game entry; its configuration selects kick30.rom and the chipset checked below.
    constexpr const char* WHDLOAD_50 = "330671265000042";
    // Gives the boot folder its program file; that folder is mounted as DH0 below.
    WriteFile(app + "whdload-boot/C/WHDLoad", "the user's WHDLoad");
    const platform::ArchiveEntry slave { "Game/Game.slave", platform::ArchiveEntryKind::File, 5 };
    // Runs once with a loose archive and once with an archive inside a zip.
    for (const char* location : { "$Agames/Game.lha", "Game.lha*$Agames/Game.zip" }) {
        SCOPED_TRACE(location);
        files.AddFile(app + "games/Game.lha", "lha archive");
        // The fake archive reader knows archives by their content: the loose file's text, and the
        // text this case expects the memory extraction from Game.zip to produce. Both hold the
        // slave at Game/Game.slave.
        test_form.lha.archives = { { "lha archive", { { slave, "slave" } } },
            { "disk from " + app + "games/Game.zip", { { slave, "slave" } } } };
        // Game.zip exists in both passes, but only the second location refers to it.
        Prepare(WHDLOAD_50, { { "Game", location } }, { "$Agames/Game.zip" });
        opened_config.clear();

        Launch();

        EXPECT_TRUE(test_form.dialogs.messages.empty());
        std::istringstream lines(opened_config);
        std::vector<std::string> config;
        for (std::string line; std::getline(lines, line);)
            config.push_back(line.substr(0, line.size() - 1));
        // Exactly three lines follow the template: two filesystem2 lines and the quit key.
        ASSERT_EQ(config.size(), launcher::CONFIG_LINE_COUNT + 3u);
        // The template's floppy, drive-count, fast-memory, chipset and Kickstart lines are
        // rewritten for a hard-drive start.
        EXPECT_EQ(config[launcher::FIRST_FLOPPY_LINE], "floppy0=");
        EXPECT_EQ(config[launcher::DRIVE_COUNT_LINE], "nr_floppies=1");
        EXPECT_EQ(config[launcher::FASTMEM_SIZE_LINE], "fastmem_size=8");
        EXPECT_EQ(config[launcher::CHIPSET_LINE], "chipset=aga");
        EXPECT_EQ(config[launcher::KICKSTART_LINE], "kickstart_rom_file=" + app + "kick30.rom");
        // DH0 is the boot folder and DH1 the game's unpacked folder under whdload/Game, each with
        // its own last field.
        EXPECT_EQ(std::vector<std::string>(config.end() - 3, config.end()),
            (std::vector<std::string> { "filesystem2=rw,DH0:ZarVOBoot:" + app + "whdload-boot,0",
                "filesystem2=rw,DH1:WHDGame:" + app + "whdload/Game,-128", "whdload_quit_key=59" }));
        // The archive is unpacked under whdload/Game and keeps its inner folder Game/, hence the
        // doubled name.
        EXPECT_EQ(ReadFile(app + "whdload/Game/Game/Game.slave"), "slave");
        EXPECT_EQ(form().state.memo1, form().state.memo2);
        // Clearing the unpacked folder makes the second pass unpack again instead of finding the
        // first pass's files.
        DeleteFolderTree(files, app + "whdload");
        test_form.lists[PAGE_G].Clear();
    }
}

TEST_F(LaunchDriverTest, ARunningEmulatorIsRefusedWithAMessageAndNothingElse)
{
    Prepare(SINGLE_01, { { "Game", "g.adf*$Azips/g.zip" } }, { "$Azips/g.zip" });
    // A window of this class listed as open makes the driver refuse to launch.
    test_form.windows.open_classes = { "PCsuxRox" };
    // Set beforehand to show that a refused launch leaves the status label untouched.
    Status().SetText("Status: no config availible !");

    Launch();

    EXPECT_EQ(test_form.dialogs.messages,
        std::vector<std::string> { "WinUAE allready startet ! ... close it or resume your play ;)" });
    EXPECT_EQ(Status().Text(), "Status: no config availible !");
    // The refusal comes before any extraction or opening of a file.
    EXPECT_TRUE(zip.extractions.empty());
    EXPECT_TRUE(test_form.shell.opened_files.empty());
}

TEST_F(LaunchDriverTest, AConfigurationNumberThatIsNoNumberEndsTheAttemptBeforeAnyExtraction)
{
    const struct {
        const char* name;
        std::string entry;
    } cases[] = { { "letters", "0123ABCDx100042" }, { "no entry, so no number", "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_form.lists[PAGE_G].Clear();
        Prepare(c.entry, { { "Game", "g.adf*$Azips/g.zip" } }, { "$Azips/g.zip" });

        EXPECT_THROW(Launch(), std::invalid_argument);
        EXPECT_TRUE(zip.extractions.empty());
        // The label keeps its starting text and no temporary configuration is left behind.
        EXPECT_EQ(Status().Text(), "Status :");
        EXPECT_FALSE(Exists(app + "tmp.uae"));
    }

    // The failed attempts must not leave the driver marked as running, or this launch would be
    // ignored.
    SCOPED_TRACE("the next attempt runs");
    test_form.lists[PAGE_G].Clear();
    Prepare(SINGLE_01, { { "Game", "$Ad/g.adf" } }, { "$Ad/g.adf" });
    Launch();
    EXPECT_EQ(test_form.shell.opened_files.size(), 1u);
}

TEST_F(LaunchDriverTest, ARequestDuringAnAttemptIsIgnored)
{
    Prepare(SINGLE_01, { { "Game", "g.adf*$Azips/g.zip" } }, { "$Azips/g.zip" });
    test_form.radio_button2.SetChecked(true);
    // The first extraction calls Launch again from inside the running attempt; `calls` limits the
    // reentry to one.
    zip.on_extract = [this, calls = 0]() mutable {
        if (calls++ == 0)
            Launch();
    };

    Launch();

    // The nested call neither extracted nor opened anything, and launch_running is cleared once
    // the outer attempt ends.
    EXPECT_EQ(zip.extractions.size(), 1u);
    EXPECT_EQ(test_form.shell.opened_files.size(), 1u);
    EXPECT_EQ(ConfigLine(69), "gfx_fullscreen_amiga=true");
    EXPECT_FALSE(form().state.launch_running);
}

/// "Scan new !" on a folder of real files, then a start of the game it found, with
/// the real zip reader: what the emulator gets from what a scan recorded.
class LaunchDriverScanTest : public ::testing::Test {
protected:
    /// Scans `disks` with a game database of one game "Game" whose two disks are
    /// FIRST_DISK and SECOND_DISK, and selects the game on its page.
    void ScanForTheGame()
    {
        // The database line holds the game's two CRCs, each followed by 0102, then the tail, so
        // the scan matches files by the CRC-32 of these contents.
        testing_support::WriteFile(app_dir + "zarvo.dat",
            "[G]\r\nGame=" + data::CrcText(testing_support::CrcOf(FIRST_DISK)) + "0102"
                + data::CrcText(testing_support::CrcOf(SECOND_DISK)) + "010200042\r\n");
        testing_support::WriteFile(app_dir + "kick13.rom", "rom");
        testing_support::WriteFile(app_dir + "ziptmp/.keep", "");
        // The real libzip reader replaces the fake one before the stores are opened.
        test.form.services.zip = &zip;
        test.OpenStores();
        // Fills boxcrc from the database before the scan runs.
        test.form.state.game_db->ListAllLines(test.form.state.boxcrc);
        launcher::BuildConfigTemplate(test.form.state.memo1, test.form.state.memo2);
        // Queues the folder that the scan's dialog will answer with, then Button1Click scans it.
        test.dialogs.folder_answers.push_back(disks);
        window::Button1Click(test.form);
        // The found game is the only row on page G.
        test.lists[PAGE_G].Select(0);
    }

    /// Starts the selected game; the paths of the disks in DF0 and DF1 of the
    /// configuration it opened.
    std::vector<std::string> StartTheGame()
    {
        std::vector<std::string> floppies;
        test.shell.on_open_file = [&](const std::string& path) {
            std::istringstream config(testing_support::ReadFile(path));
            std::string line;
            for (int index = 0; std::getline(config, line); ++index) {
                if (index == 30 || index == 31)
                    floppies.push_back(line.substr(8, line.size() - 9));
            }
        };
        window::LaunchSelectedGame(test.form, "G", test.lists[PAGE_G], test.statuses[PAGE_G]);
        // Empty when the launch never opened a configuration.
        return floppies;
    }

    static std::vector<std::string> Contents(const std::vector<std::string>& paths)
    {
        std::vector<std::string> contents;
        for (const std::string& path : paths)
            contents.push_back(testing_support::ReadFile(path));
        return contents;
    }

    static constexpr const char* FIRST_DISK = "first disk of the game";
    static constexpr const char* SECOND_DISK = "second disk of the game";
    // folder is declared first, so app_dir and disks, which use its path, are built after it, and
    // test is built after app_dir.
    testing_support::TempFolder folder;
    const std::string app_dir = folder.Path() + "app/";
    const std::string disks = folder.Path() + "disks/";
    testing_support::TestForm test { app_dir };
    platform::linux_desktop::LibzipReader zip;
};

TEST_F(LaunchDriverScanTest, TwoDisksWithOneBareNameInOneArchiveEachReachTheirOwnDrive)
{
    testing_support::WriteFile(disks + "disk1/game.adf", FIRST_DISK);
    testing_support::WriteFile(disks + "disk2/game.adf", SECOND_DISK);
    // Both images go into one zip under their own folders, so both entries have the bare name
    // game.adf; the loose copies are removed so that only the archive is scanned.
    ASSERT_EQ(std::system(("cd '" + disks + "' && zip -q -r game.zip disk1 disk2 && rm -r disk1 disk2").c_str()), 0);
    ScanForTheGame();
    // The recorded references keep their form: the bare name, "*", the archive.
    ASSERT_EQ(testing_support::ReadFile(app_dir + "zarvo.sav"),
        "[G]\r\nGame1=game.adf*" + disks + "game.zip\r\nGame2=game.adf*" + disks + "game.zip\r\n\r\n");

    const std::vector<std::string> floppies = StartTheGame();

    EXPECT_EQ(test.dialogs.messages.size(), 1u) << "only the scan's warning";
    // Reading the handed-over paths gives the two contents in drive order, so each disk came from
    // its own entry although the names are the same.
    EXPECT_EQ(Contents(floppies), (std::vector<std::string> { FIRST_DISK, SECOND_DISK }));
}

TEST_F(LaunchDriverScanTest, PackedDisksReachTheEmulatorAsTheyAreAndZippedOnesExtractedFirst)
{
    testing_support::WriteFile(disks + "Game (Disk 1).adf", FIRST_DISK);
    testing_support::WriteFile(disks + "Game (Disk 2).adf", SECOND_DISK);
    // gzip -S .adz appends .adz and replaces the file, so "Game (Disk 1).adf" becomes "Game (Disk
    // 1).adf.adz".
    ASSERT_EQ(testing_support::RunProgram({ "gzip", "-S", ".adz", disks + "Game (Disk 1).adf" }), 0);
    ASSERT_EQ(testing_support::RunProgram({ "gzip", "-S", ".adz", disks + "Game (Disk 2).adf" }), 0);
    const std::string zipped_adz = testing_support::ReadFile(disks + "Game (Disk 2).adf.adz");
    // The second packed image goes into game.zip under a shorter name, and its loose copy is
    // removed.
    testing_support::WriteZip(disks + "game.zip", { { "Game (Disk 2).adz", zipped_adz } });
    ASSERT_EQ(std::remove((disks + "Game (Disk 2).adf.adz").c_str()), 0);
    // The database holds the CRCs of the unpacked contents, so the scan has to match the packed
    // images by what they unpack to.
    ScanForTheGame();
    ASSERT_EQ(testing_support::ReadFile(app_dir + "zarvo.sav"),
        "[G]\r\nGame1=" + disks + "Game (Disk 1).adf.adz\r\nGame2=Game (Disk 2).adz*" + disks + "game.zip\r\n\r\n");

    const std::vector<std::string> floppies = StartTheGame();

    // The loose packed disk is handed over as recorded, and the zipped one as its copy in ziptmp.
    EXPECT_EQ(
        floppies, (std::vector<std::string> { disks + "Game (Disk 1).adf.adz", app_dir + "ziptmp/Game (Disk 2).adz" }));
    // The zipped image is extracted as it is, checked against its own CRC-32 in the archive.
    ASSERT_EQ(floppies.size(), 2u);
    EXPECT_EQ(testing_support::ReadFile(floppies[1]), zipped_adz);
}

} // namespace

/*
 * Tests preparing a WHDLoad game start from an archive, using an in-memory file system, LHA reader
 * and dialogs. The fixture puts the user's WHDLoad and one game archive in place. Prepare calls
 * PrepareWhdloadStart, which unpacks the game into its own folder, writes the boot script and
 * returns the lines to append to the emulator config. When it refuses, it shows exactly one
 * message and returns nothing. Further tests cover the pieces it uses: archive limits, Kickstart
 * names read from slaves, the WHDLoad command line, folder names, icon parsing and recognising
 * WHDLoad archives.
 */
#include "launcher/WhdloadStart.h"

#include "launcher/IconToolTypes.h"
#include "launcher/UnpackGameArchive.h"
#include "launcher/WhdloadSlave.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryLhaReader.h"
#include "platform/memory/MemoryServices.h"
#include "tests/launcher/WhdloadFixture.h"

#include <gtest/gtest.h>

namespace {

using platform::ArchiveEntry;
using platform::ArchiveEntryKind;
using Entry = platform::memory::MemoryLhaReader::Entry;
using Strings = std::vector<std::string>;

// Ends in a slash, so paths below it are built by plain concatenation.
const std::string APP = "/zarvo/";
const std::string ARCHIVE = "/games/Turbo_v1.0.lha";
// The game name needs no changing to be a folder name, so it is used as it stands.
const std::string GAME_FOLDER = "/zarvo/whdload/Turbo (Europe)";

// The header size is the content length, so size limits see the real data unless a test overrides
// header.size.
Entry File(const std::string& path, const std::string& content)
{
    return { { path, ArchiveEntryKind::File, content.size() }, content };
}

// A folder carries no content and a size of zero.
Entry Folder(const std::string& path)
{
    return { { path, ArchiveEntryKind::Folder, 0 }, {} };
}

/// A program folder with the user's WHDLoad and one WHDLoad game archive: the
/// game's own folder with its slave, its icon and a data file, and the icon of
/// that folder beside it, as the archives of installed games hold them.
class WhdloadStartTest : public ::testing::Test {
protected:
    WhdloadStartTest()
    {
        files.AddFile(APP + "whdload-boot/C/WHDLoad", "the user's WHDLoad");
        files.AddFile(ARCHIVE, "turbo archive");
        // The reader's archives are keyed by the archive file's content, as in every test here.
        // The slave is entry 2, and later tests replace it by that index, so the order of these
        // entries matters.
        lha.archives["turbo archive"] = {
            Folder("Turbo"),
            File("Turbo.info", MakeIcon("", {})),
            File("Turbo/Turbo.slave", slave),
            File("Turbo/Turbo.info", MakeIcon("WHDLoad", { "SLAVE=Turbo.slave", "PRELOAD", "(NoVBRMove)" })),
            File("Turbo/data/disk.1", "track data"),
        };
    }

    // Uses the fixture's services for the game "Turbo (Europe)". An empty result means the start
    // was refused, and a dialog message tells why.
    std::optional<launcher::WhdloadStart> Prepare(const std::string& archive = ARCHIVE)
    {
        return launcher::PrepareWhdloadStart({ files, lha, dialogs }, APP, "Turbo (Europe)", archive);
    }

    static std::string MakeIcon(const std::string& tool, const Strings& tool_types)
    {
        return testing_support::MakeIcon(tool, tool_types);
    }

    // Version 17 with no Kickstart names, so by default the game needs no Kickstart image.
    std::string slave = testing_support::MakeSlave(17, {});
    platform::memory::MemoryFileSystem files;
    platform::memory::MemoryLhaReader lha;
    platform::memory::MemoryDialogs dialogs;
};

TEST_F(WhdloadStartTest, UnpacksOnceWritesTheScriptAndNamesBothFoldersAsHardDrives)
{
    const std::optional<launcher::WhdloadStart> start = Prepare();
    // On failure, prints the first dialog message to show why the start was refused.
    ASSERT_TRUE(start) << (dialogs.messages.empty() ? "" : dialogs.messages.front());
    // DH0 is the boot folder and DH1 is the unpacked game folder, both mounted read-write. The
    // quit key 59 is hex for the decimal 89 that the script passes.
    EXPECT_EQ(start->appended_lines,
        (Strings { "filesystem2=rw,DH0:ZarVOBoot:/zarvo/whdload-boot,0",
            "filesystem2=rw,DH1:WHDGame:" + GAME_FOLDER + ",-128", "whdload_quit_key=59" }));
    // The script changes into the slave's folder on the game volume. WHDLoad takes its slave from
    // the icon's SLAVE tool type, keeps PRELOAD and drops the disabled (NoVBRMove).
    EXPECT_EQ(files.Content(APP + "whdload-boot/S/Startup-Sequence"),
        "; Written by the launcher for each start of a WHDLoad game.\n"
        "CD \"WHDGame:Turbo\"\n"
        "C:WHDLoad Slave=\"Turbo.slave\" PRELOAD QuitKey=89\n");
    EXPECT_EQ(files.Content(GAME_FOLDER + "/Turbo/data/disk.1"), "track data");

    // The game saved and changed one of its files; a second start, even from a
    // changed archive, keeps the folder as the game left it.
    files.AddFile(GAME_FOLDER + "/Turbo/Turbo.save", "high scores");
    files.AddFile(GAME_FOLDER + "/Turbo/data/disk.1", "track data, saved into");
    // Changes the archive's last entry, the data file, so that unpacking a second time would show
    // in its content.
    lha.archives["turbo archive"].back().content = "fresh track data";
    ASSERT_TRUE(Prepare());
    // Only the first start opened the reader; a game folder that already exists is used as found.
    EXPECT_EQ(lha.opened, 1);
    EXPECT_EQ(files.Content(GAME_FOLDER + "/Turbo/Turbo.save"), "high scores");
    EXPECT_EQ(files.Content(GAME_FOLDER + "/Turbo/data/disk.1"), "track data, saved into");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WhdloadStartTest, HostileOrDamagedArchivesAreRefusedNamingTheArchiveAndLeaveNothingBehind)
{
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        const char* reason;
    };
    Entry huge = File("Game/huge", "x");
    // One byte past the per-file limit, set in the header only; the content stays a single byte.
    huge.header.size = launcher::MAX_UNPACKED_FILE_SIZE + 1;
    Entry damaged = File("Game/Game.slave", "x");
    damaged.damaged = true;
    // Each of the five files passes the per-file limit alone, but together they exceed the 1024
    // MiB total that the message names.
    std::vector<Entry> too_much;
    for (int i = 0; i < 5; ++i) {
        too_much.push_back(File("Game/part" + std::to_string(i), "x"));
        too_much.back().header.size = launcher::MAX_UNPACKED_FILE_SIZE;
    }
    // Each case holds one bad entry kind. In the first, the absolute path follows a valid slave,
    // so nothing written for the slave may remain after the refusal.
    const Case cases[] = {
        { "absolute path", { File("Game/Game.slave", "s"), File("/etc/passwd", "x") }, "outside the game's folder" },
        { "parent folder", { File("Game/../../escape", "x") }, "outside the game's folder" },
        { "dot part", { File("Game/./x", "x") }, "outside the game's folder" },
        { "empty part", { File("Game//x", "x") }, "outside the game's folder" },
        { "Amiga volume", { File("DH0:s/startup-sequence", "x") }, "outside the game's folder" },
        { "line break", { File("Game/a\nb", "x") }, "outside the game's folder" },
        { "empty name", { File("", "x") }, "outside the game's folder" },
        { "link", { { { "Game/data", ArchiveEntryKind::Link, 0 }, {} } }, "is a link" },
        { "file too large", { huge }, "holds more than 256 MiB" },
        { "too much together", too_much, "more than 1024 MiB together" },
        { "damaged data", { damaged }, "does not match its checksum" },
        { "no files", { Folder("Game") }, "holds no files" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        // Swaps in this case's entries; the file at ARCHIVE keeps its content, so the same key
        // applies.
        lha.archives["turbo archive"] = c.entries;
        EXPECT_FALSE(Prepare());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // rfind from position 0 checks that the message starts with the prefix naming the archive.
        EXPECT_EQ(dialogs.messages[0].rfind("Cannot unpack the archive \"" + ARCHIVE + "\": ", 0), 0u)
            << dialogs.messages[0];
        EXPECT_NE(dialogs.messages[0].find(c.reason), std::string::npos) << dialogs.messages[0];
        // The whdload folder must list nothing: neither the game folder nor a temporary folder may
        // stay behind.
        EXPECT_EQ(files.ListFolder(APP + "whdload"), std::vector<platform::FolderEntry>());
        // Nothing may appear at the places the escaping entry names point to.
        EXPECT_FALSE(files.Stat("/escape") || files.Stat("/etc/passwd"));
    }

    dialogs.messages.clear();
    files.AddFile("/games/other.lha", "not an archive");
    // The reader holds no archive for this file's content, which is reported as "no LHA archive".
    EXPECT_FALSE(Prepare("/games/other.lha"));
    EXPECT_EQ(dialogs.messages, Strings { "Cannot unpack the archive \"/games/other.lha\": no LHA archive" });
}

TEST(UnpackGameArchiveTest, TheLimitsGivenAreTheOnesApplied)
{
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        const char* reason;
    };
    // Small limits, in the order the cases show: 10 bytes per file, 25 bytes in all, and 3
    // entries.
    const launcher::UnpackLimits limits { 10, 25, 3 };
    // 11 bytes pass the 10-byte file limit. Three 10-byte files each fit, but together they make
    // 30, past the total of 25. Four entries pass the limit of 3.
    const Case cases[] = {
        { "file size", { File("Game/big", std::string(11, 'b')) }, "the entry \"Game/big\" holds more than 10 bytes" },
        { "total size",
            { File("Game/a", std::string(10, 'a')), File("Game/b", std::string(10, 'b')),
                File("Game/c", std::string(10, 'c')) },
            "its files hold more than 25 bytes together" },
        { "entries", { File("Game/a", "a"), File("Game/b", "b"), File("Game/c", "c"), File("Game/d", "d") },
            "it holds more than 3 entries" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::memory::MemoryFileSystem files;
        platform::memory::MemoryLhaReader lha;
        files.AddFile("/games/Game.lha", "archive");
        // The parent folder exists, so only the limits can stop the unpack.
        files.CreateFolder("/whdload");
        lha.archives["archive"] = c.entries;
        try {
            // Here a refusal is thrown as UnpackError instead of being shown, with the same
            // message prefix that PrepareWhdloadStart shows.
            launcher::UnpackGameArchive(files, lha, "/games/Game.lha", "/whdload/Game", limits);
            ADD_FAILURE() << "unpacked";
        } catch (const launcher::UnpackError& error) {
            EXPECT_EQ(error.what(), "Cannot unpack the archive \"/games/Game.lha\": " + std::string(c.reason));
        }
        // The target folder is not left behind after a refusal.
        EXPECT_FALSE(files.Stat("/whdload/Game"));
    }
}

TEST_F(WhdloadStartTest, ATemporaryFolderOfAnInterruptedStartIsReplacedAndAnLzxArchiveIsLeftToTheUser)
{
    // A leftover temporary folder named after the game folder, with a leading dot and an
    // .unpacking suffix, as an interrupted start leaves it.
    files.AddFile(APP + "whdload/.Turbo (Europe).unpacking/Turbo/half", "interrupted");
    ASSERT_TRUE(Prepare());
    // The leftover folder is removed, and its file does not end up in the game folder.
    EXPECT_FALSE(files.Stat(APP + "whdload/.Turbo (Europe).unpacking"));
    EXPECT_FALSE(files.Stat(GAME_FOLDER + "/Turbo/half"));

    files.AddFile("/games/Calephar.lzx", "lzx");
    // An LZX archive counts as a WHDLoad disk but is not unpacked. The message names the folder
    // the user must fill by hand.
    const auto start = launcher::PrepareWhdloadStart({ files, lha, dialogs }, APP, "Calephar", "/games/Calephar.lzx");
    EXPECT_FALSE(start);
    EXPECT_EQ(dialogs.messages,
        Strings { "Cannot unpack the archive \"/games/Calephar.lzx\": LZX archives are not read by the launcher; "
                  "unpack it yourself into the folder \"/zarvo/whdload/Calephar\" and start the game again." });
}

TEST_F(WhdloadStartTest, TheUsersWhdloadAndTheKickstartTheSlaveNamesAreRequiredWhereWhdloadLooks)
{
    // Removes the whole boot folder, so WHDLoad is missing.
    files.DeleteFile(APP + "whdload-boot/C/WHDLoad");
    files.DeleteFolder(APP + "whdload-boot/C");
    files.DeleteFolder(APP + "whdload-boot");
    EXPECT_FALSE(Prepare());
    EXPECT_EQ(dialogs.messages,
        Strings {
            "The WHDLoad game \"Turbo (Europe)\" needs the program WHDLoad, which the launcher does not ship: put "
            "your copy at \"/zarvo/whdload-boot/C/WHDLoad\"." });
    // The archive is not even opened when WHDLoad is missing.
    EXPECT_EQ(lha.opened, 0);
    // The preparation recreates the Kickstarts folder even though it then refuses the start.
    EXPECT_TRUE(files.IsFolder(APP + "whdload-boot/Devs/Kickstarts"));

    dialogs.messages.clear();
    // WHDLoad is also found under a lower-case name.
    files.AddFile(APP + "whdload-boot/C/whdload", "any case will do, as on the Amiga");
    // Replaces the slave with one that names a single Kickstart image, which is not yet present.
    lha.archives["turbo archive"][2] = File("Turbo/Turbo.slave", testing_support::MakeSlave(17, { "kick40068.A1200" }));
    EXPECT_FALSE(Prepare());
    EXPECT_EQ(dialogs.messages,
        Strings {
            "The WHDLoad game \"Turbo (Europe)\" needs the Kickstart image \"kick40068.A1200\", which the "
            "launcher does not ship: put your copy at \"/zarvo/whdload-boot/Devs/Kickstarts/kick40068.A1200\"." });

    dialogs.messages.clear();
    // Once the named image is in Devs/Kickstarts, the start goes ahead.
    files.AddFile(APP + "whdload-boot/Devs/Kickstarts/kick40068.A1200", "the user's image");
    EXPECT_TRUE(Prepare());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WhdloadStartTest, ASlaveThatAcceptsSeveralKickstartsStartsWithAnyOneOfThem)
{
    // A slave whose table lists two images. The message names both and points at the folder rather
    // than at a single file.
    lha.archives["turbo archive"][2]
        = File("Turbo/Turbo.slave", testing_support::MakeSlave(17, { "kick40068.A1200", "kick40063.A600" }));
    EXPECT_FALSE(Prepare());
    EXPECT_EQ(dialogs.messages,
        Strings { "The WHDLoad game \"Turbo (Europe)\" needs one of the Kickstart images \"kick40068.A1200\" "
                  "\"kick40063.A600\", which the launcher does not ship: put your copy at "
                  "\"/zarvo/whdload-boot/Devs/Kickstarts/\"." });

    dialogs.messages.clear();
    // Only the second image is supplied, and that is enough.
    files.AddFile(APP + "whdload-boot/Devs/Kickstarts/kick40063.A600", "the user's image");
    EXPECT_TRUE(Prepare());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(WhdloadSlaveTest, KickstartNamesComeFromSlavesOfVersion16On)
{
    using testing_support::MakeSlave;
    // Version 16 is the first whose header names a Kickstart; version 15 with the same name reads
    // as naming none.
    EXPECT_EQ(launcher::ReadSlaveKickstarts(MakeSlave(16, { "kick34005.A500" })).names, Strings { "kick34005.A500" });
    EXPECT_EQ(launcher::ReadSlaveKickstarts(MakeSlave(15, { "kick34005.A500" })).names, Strings {});
    EXPECT_EQ(launcher::ReadSlaveKickstarts(MakeSlave(17, {})).names, Strings {});
    const launcher::SlaveKickstarts any_of
        = launcher::ReadSlaveKickstarts(MakeSlave(16, { "kick40068.A1200", "kick40063.A600" }));
    EXPECT_TRUE(any_of.any_of);
    EXPECT_EQ(any_of.names, (Strings { "kick40068.A1200", "kick40063.A600" }));
    EXPECT_FALSE(launcher::ReadSlaveKickstarts(MakeSlave(16, { "kick34005.A500" })).any_of);
    const std::string slave = MakeSlave(16, { "kick34005.A500" });
    // Cut anywhere inside the code hunk (the hunk end after it is not needed).
    for (std::size_t size = 0; size < slave.size() - 4; ++size)
        EXPECT_TRUE(launcher::ReadSlaveKickstarts(slave.substr(0, size)).names.empty()) << size;
}

TEST(WhdloadCommandLineTest, ToolTypesBecomeOptionsTheShellReadsAsWritten)
{
    struct Case {
        const char* name;
        Strings tool_types;
        std::string options;
        int quit_key;
    };
    // Without a QuitKey tool type, 0x59 is used and written as decimal 89. A value after $ is
    // turned into decimal, a decimal value is kept as written, and $1FF falls back to the default.
    // SLAVE tool types are dropped, since the slave comes first. Parenthesised, commented,
    // blank-led and nameless tool types are skipped. Values with blanks, and empty values, are
    // quoted. Values holding a quote, an asterisk, a line break or bad hex are dropped.
    const Case cases[] = {
        { "none", {}, " QuitKey=89", 0x59 },
        { "words and values", { "PRELOAD", "PreloadSize=8000000", "Custom1=1" },
            " PRELOAD PreloadSize=8000000 Custom1=1 QuitKey=89", 0x59 },
        { "icon's quit key in hex", { "QuitKey=$5D" }, " QuitKey=93", 0x5D },
        { "icon's quit key in decimal", { "QUITKEY=69" }, " QUITKEY=69", 69 },
        { "unusable quit key", { "QuitKey=$1FF" }, " QuitKey=89", 0x59 },
        { "slave given by us", { "SLAVE=Other.slave", "Slave=x" }, " QuitKey=89", 0x59 },
        { "disabled and comments", { "(PRELOAD)", "*** comment", ";x", " PRELOAD", "=1", "" }, " QuitKey=89", 0x59 },
        { "blank and empty values quoted", { "Data=my data", "Empty=" }, " Data=\"my data\" Empty=\"\" QuitKey=89",
            0x59 },
        { "values the shell reads otherwise", { "A=x\"y", "B=*N", "C=a\nb", "D=$zz" }, " QuitKey=89", 0x59 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An output: the key that the command line ends up using.
        int quit_key = 0;
        EXPECT_EQ(launcher::WhdloadCommandLine("Game.slave", c.tool_types, quit_key),
            "C:WHDLoad Slave=\"Game.slave\"" + c.options);
        EXPECT_EQ(quit_key, c.quit_key);
    }
}

TEST(WhdloadFolderNameTest, GameNamesBecomeSafeFolderNamesThatTwoGamesNeverShare)
{
    // A name that had to be changed ends in the FNV-1a hash of the whole name,
    // so the values are fixed: a changed hash would lose the players' saves.
    const std::pair<std::string, std::string> cases[] = {
        { "Turbo (Europe)", "Turbo (Europe)" },
        { "A/B\\C:D*E\"F", "A_B_C_D_E_F ~f076130b" },
        { "..", "game ~a3d4a70d" },
        { ".hidden. ", "hidden ~ab036ac3" },
        { "", "game ~811c9dc5" },
        { "\xC4rger", "_rger ~1f7e8b4b" },
        { std::string(100, 'x'), std::string(100, 'x') },
        { std::string(150, 'x'), std::string(90, 'x') + " ~4e5566bd" },
    };
    for (const auto& [name, folder] : cases)
        EXPECT_EQ(launcher::WhdloadFolderName(name), folder) << name;

    // Games of the WHDLoad database whose names differ only past the length
    // a folder name is cut to.
    const std::pair<std::string, std::string> pairs[] = {
        { "Advanced Dungeons & Dragons - Death Knights of Krynn - A DragonLance Fantasy Role-Playing Epic, "
          "Vol.II (Europe)",
            "Advanced Dungeons & Dragons - Death Knights of Krynn - A DragonLance Fantasy Role-Playing Epic, "
            "Vol.II (Germany)" },
        { "Advanced Dungeons & Dragons - Pools of Darkness - A Forgotten Realms Fantasy Role-Playing Epic, "
          "Vol.IV (Europe)",
            "Advanced Dungeons & Dragons - Pools of Darkness - A Forgotten Realms Fantasy Role-Playing Epic, "
            "Vol.IV (Germany)" },
        { "A/B", "A:B" },
    };
    // Names cut to the same prefix, and names whose different characters both become _, still
    // differ through the hash.
    for (const auto& [first, second] : pairs) {
        EXPECT_NE(launcher::WhdloadFolderName(first), launcher::WhdloadFolderName(second)) << first;
        // Room for the hidden ".<folder>.unpacking" beside it within a 255-byte name.
        EXPECT_LE(launcher::WhdloadFolderName(first).size(), 100u);
    }
}

TEST(IconToolTypesTest, ReadsTheDefaultToolAndToolTypesPastTheImagesAndRefusesCutIcons)
{
    // The empty last tool type checks that empty strings come through parsing.
    const std::string icon = testing_support::MakeIcon("WHDLoad", { "SLAVE=Game.slave", "PRELOAD", "" });
    const std::optional<launcher::IconInfo> info = launcher::ParseIcon(icon);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->default_tool, "WHDLoad");
    EXPECT_EQ(info->tool_types, (Strings { "SLAVE=Game.slave", "PRELOAD", "" }));
    // Every cut shorter than the whole icon is refused, including cuts inside the image planes
    // that come before the strings.
    for (std::size_t size = 0; size < icon.size(); ++size)
        EXPECT_FALSE(launcher::ParseIcon(icon.substr(0, size))) << size;
    std::string not_an_icon = icon;
    // A wrong first magic byte alone makes the data not an icon.
    not_an_icon[0] = 'X';
    EXPECT_FALSE(launcher::ParseIcon(not_an_icon));
}

TEST(WhdloadDiskTest, ArchivesAreKnownByTheirExtensionLooseOrZipped)
{
    EXPECT_TRUE(launcher::IsWhdloadDisk("/g/Turbo.lha"));
    EXPECT_TRUE(launcher::IsWhdloadDisk("/g/Turbo.LZH"));
    EXPECT_TRUE(launcher::IsWhdloadDisk("/g/Calephar.lzx"));
    // A zipped entry is written as the entry name, then *, then the zip path. The entry's
    // extension decides, not the zip's.
    EXPECT_TRUE(launcher::IsWhdloadDisk("Turbo.lha*/g/Turbo.zip"));
    EXPECT_FALSE(launcher::IsWhdloadDisk("/g/Turbo.adf"));
    // An lha in the zip's own name does not count when the entry inside is an adf.
    EXPECT_FALSE(launcher::IsWhdloadDisk("Turbo.adf*/g/lha.lha.zip"));
    EXPECT_FALSE(launcher::IsWhdloadDisk(""));
}

} // namespace

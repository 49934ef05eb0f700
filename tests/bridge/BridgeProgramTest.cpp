// The bridge program itself, run as the desktop runs it, with a stand-in fs-uae
// on PATH that records the arguments it receives, and without a display (a
// failure then goes to standard error and the log only).

#include "bridge/CommandLine.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPrograms.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::WriteFile;
using Words = std::vector<std::string>;

class BridgeProgramTest : public testing::Test {
protected:
    BridgeProgramTest()
    {
        // Writes its arguments, each ended by NUL, then renames the file into place,
        // so that a reader never sees half of them. Told to when it starts, it then
        // runs on: it looks before writing, as a test that has read the arguments
        // may already have taken the order back for the next start.
        WriteFile(Bin() + "fs-uae",
            "#!/bin/sh\n[ -e \"$0.stay\" ] && stay=yes\n"
            "printf '%s\\0' \"$@\" > \"$0.args.part\" && mv \"$0.args.part\" \"$0.args\"\n"
            "[ -n \"$stay\" ] && exec sleep 60\n");
        ::chmod((Bin() + "fs-uae").c_str(), 0755);
        ::mkdir(RuntimeDir().c_str(), 0700);
        WriteFile(Disk(), std::string(901120, '\0'));
        environment = { { "HOME", folder.Path() + "home" }, { "XDG_DATA_HOME", folder.Path() + "data" },
            { "XDG_STATE_HOME", folder.Path() + "state" }, { "XDG_RUNTIME_DIR", RuntimeDir() },
            { "PATH", Bin() + ":/usr/bin:/bin" } };
    }

    std::string Bin() const { return folder.Path() + "bin/"; }
    std::string RuntimeDir() const { return folder.Path() + "run"; }
    std::string Disk() const { return folder.Path() + "disks/Game (Disk 1 of 1).adf"; }
    std::string LogPath() const { return folder.Path() + "state/zarvo/uae-bridge.log"; }

    /// Runs the bridge on `config_path` with exactly `environment`; its exit code.
    int RunBridge(const std::string& config_path)
    {
        std::remove((Bin() + "fs-uae.args").c_str());
        Words command { "env", "-i" };
        for (const auto& [name, value] : environment)
            command.push_back(name + "=" + value);
        command.push_back(ZARVO_BRIDGE_PROGRAM);
        command.push_back(config_path);
        return testing_support::RunProgram(command);
    }

    /// What the stand-in fs-uae received; nothing when it did not run within 10 s.
    std::optional<Words> ReceivedArguments()
    {
        const std::string path = Bin() + "fs-uae.args";
        for (int wait = 0; wait < 200 && !Exists(path); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!Exists(path))
            return std::nullopt;
        Words words;
        std::istringstream all(ReadFile(path));
        for (std::string word; std::getline(all, word, '\0');)
            words.push_back(word);
        return words;
    }

    /// A path of exactly `length` bytes under the test's folder, ending in `extension`,
    /// through folders of 200 bytes each.
    std::string PathOfLength(std::size_t length, const std::string& extension) const
    {
        std::string path = folder.Path() + "long";
        while (length - path.size() > 250)
            path += "/" + std::string(200, 'd');
        return path + "/" + std::string(length - path.size() - 1 - extension.size(), 'f') + extension;
    }

    /// The value fs-uae received for `option` ("--floppy_drive_0"); empty when none.
    static std::string ReceivedValue(const Words& arguments, const std::string& option)
    {
        for (const std::string& argument : arguments)
            if (argument.rfind(option + "=", 0) == 0)
                return argument.substr(option.size() + 1);
        return {};
    }

    /// The folders of this user's starts that still hold short links.
    Words LinkFolders() const
    {
        Words names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(RuntimeDir() + "/zarvo-uae-bridge", error))
            names.push_back(entry.path().filename().string());
        return names;
    }

    Words LogLines() const
    {
        Words lines;
        std::istringstream all(ReadFile(LogPath()));
        for (std::string line; std::getline(all, line);)
            lines.push_back(line);
        return lines;
    }

    testing_support::TempFolder folder;
    std::map<std::string, std::string> environment;
};

bool HoldsControlByte(const std::string& text)
{
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// A line of the log begins with its time and the bridge's process id; every
// byte a file name or setting brings is escaped, so nothing can add a line or
// reach a terminal that shows the log.
void ExpectWholeLines(const Words& lines)
{
    const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC \[\d+\] .*)");
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::regex_match(line, stamp)) << line;
        EXPECT_FALSE(HoldsControlByte(line)) << line;
    }
}

TEST_F(BridgeProgramTest, AFileNameCannotAddALineToTheLog)
{
    const std::string config = "floppy0=" + Disk() + "\r\nnr_floppies=1\r\n";
    const struct {
        std::string name;
        std::string logged;
    } cases[] = {
        { "a\nStarted fs-uae, process id 1.uae", "a\\x0AStarted fs-uae, process id 1.uae" },
        { "b\r2026-01-01 00:00:00 UTC [1] Started.uae", "b\\x0D2026-01-01 00:00:00 UTC [1] Started.uae" },
        { "c\x1b[2J\x07.uae", "c\\x1B[2J\\x07.uae" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        const std::string path = folder.Path() + c.name;
        WriteFile(path, config);
        ASSERT_EQ(RunBridge(path), 0);
        ASSERT_TRUE(ReceivedArguments());
        const Words lines = LogLines();
        ExpectWholeLines(lines);
        EXPECT_NE(lines.at(lines.size() - 3).find("Opening " + folder.Path() + c.logged), std::string::npos);
        EXPECT_NE(lines.back().find("] Started fs-uae, process id "), std::string::npos) << lines.back();
    }
}

TEST_F(BridgeProgramTest, AValueHoldingAControlByteIsRefusedAndLoggedEscaped)
{
    const struct {
        std::string setting;
        std::string logged;
    } cases[] = {
        { "floppy0=" + Disk() + std::string("\0x.adf", 6), "floppy0=" + Disk() + "\\x00x.adf" },
        { "floppy1=/d/\x1b]0;title\x07.adf", "floppy1=/d/\\x1B]0;title\\x07.adf" },
        { "kickstart_rom_file=/k\r.rom", "kickstart_rom_file=/k\\x0D.rom" },
        { "cpu_type=68000\t", "cpu_type=68000\\x09" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        const std::string path = folder.Path() + "tmp.uae";
        WriteFile(path, "floppy0=" + Disk() + "\r\n" + c.setting + "\r\nnr_floppies=2\r\n");
        EXPECT_EQ(RunBridge(path), 1);
        const Words lines = LogLines();
        ExpectWholeLines(lines);
        EXPECT_NE(lines.back().find("Error: The setting " + c.logged + " holds a control character"), std::string::npos)
            << lines.back();
        for (const std::string& line : lines)
            EXPECT_EQ(line.find("Started fs-uae"), std::string::npos) << line;
    }
}

// The command line in the log reads back, in a POSIX shell, as exactly the words
// fs-uae was given, even where the user's own folders hold odd bytes.
TEST_F(BridgeProgramTest, TheLoggedCommandIsTheOneFsUaeReceives)
{
    const std::string odd_disk = folder.Path() + "disks/it's a \"disk\" $HOME `x` \\ =.adf";
    WriteFile(odd_disk, "");
    const std::string path = folder.Path() + "tmp.uae";
    WriteFile(path, "floppy0=" + odd_disk + "\r\nfloppy1=" + Disk() + "\r\nnr_floppies=2\r\n");
    const std::string data_home = folder.Path() + "data\nwith\x1b" + "escape";
    environment["XDG_DATA_HOME"] = data_home;

    ASSERT_EQ(RunBridge(path), 0);
    const auto received = ReceivedArguments();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->front(), "--base_dir=" + data_home + "/zarvo/fs-uae");
    const Words lines = LogLines();
    ExpectWholeLines(lines);
    Words command { "fs-uae" };
    command.insert(command.end(), received->begin(), received->end());
    const std::string logged = lines.at(lines.size() - 2);
    EXPECT_EQ(logged.substr(logged.find("] ") + 2),
        "Command: SDL_VIDEO_X11_WMCLASS=PCsuxRox " + bridge::CommandLineForLog(command));
}

// fs-uae opens no floppy whose path is longer than 999 bytes.
TEST_F(BridgeProgramTest, APathTooLongForFsUaeReachesItThroughAShortLink)
{
    const std::string kickstart = PathOfLength(1500, ".rom");
    WriteFile(kickstart, std::string("\x11\x11\x4e\xf9", 4) + std::string(256 * 1024 - 4, '\0'));
    for (const std::size_t length : { 999u, 1000u, 4000u }) {
        SCOPED_TRACE(length);
        const std::string disk = PathOfLength(length, ".adf");
        WriteFile(disk, "");
        const std::string path = folder.Path() + "tmp.uae";
        WriteFile(path,
            "floppy0=" + disk + "\r\nfloppy1=" + Disk() + "\r\nkickstart_rom_file=" + kickstart
                + "\r\nnr_floppies=2\r\n");
        ASSERT_EQ(RunBridge(path), 0);
        const auto received = ReceivedArguments();
        ASSERT_TRUE(received);
        EXPECT_EQ(ReceivedValue(*received, "--floppy_drive_1"), Disk());
        for (const auto& [option, file] :
            { std::pair { "--floppy_drive_0", disk }, { "--kickstart_file", kickstart } }) {
            SCOPED_TRACE(option);
            const std::string handed = ReceivedValue(*received, option);
            if (file.size() <= 999) {
                EXPECT_EQ(handed, file);
                continue;
            }
            EXPECT_LE(handed.size(), 999u);
            EXPECT_EQ(handed.rfind(RuntimeDir() + "/zarvo-uae-bridge/", 0), 0u) << handed;
            EXPECT_TRUE(std::filesystem::equivalent(handed, file)) << handed;
        }
    }
    struct stat info { };
    ASSERT_EQ(::lstat((RuntimeDir() + "/zarvo-uae-bridge").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

// A link must stay while fs-uae runs, which may open the disk again; a later start
// removes it once fs-uae has ended, and a start that fails leaves none.
TEST_F(BridgeProgramTest, ShortLinksLastWhileFsUaeRunsAndGoAfterwards)
{
    const std::string long_config = folder.Path() + "long.uae";
    WriteFile(long_config, "floppy0=" + PathOfLength(1200, ".adf") + "\r\n");
    WriteFile(PathOfLength(1200, ".adf"), "");
    const std::string short_config = folder.Path() + "short.uae";
    WriteFile(short_config, "floppy0=" + Disk() + "\r\n");

    WriteFile(Bin() + "fs-uae.stay", "");
    ASSERT_EQ(RunBridge(long_config), 0);
    const auto received = ReceivedArguments();
    ASSERT_TRUE(received);
    const std::string link = ReceivedValue(*received, "--floppy_drive_0");
    const std::string started = LogLines().back();
    const pid_t fs_uae = std::stoi(started.substr(started.rfind(' ') + 1));
    std::remove((Bin() + "fs-uae.stay").c_str());

    ASSERT_EQ(RunBridge(short_config), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link went while fs-uae ran";
    ASSERT_EQ(::kill(fs_uae, SIGTERM), 0);
    for (int attempt = 0; attempt < 50 && !LinkFolders().empty(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(RunBridge(short_config), 0);
    }
    EXPECT_EQ(LinkFolders(), Words {});

    environment["PATH"] = folder.Path() + "no-programs";
    EXPECT_EQ(RunBridge(long_config), 1);
    EXPECT_EQ(LinkFolders(), Words {});
}

TEST_F(BridgeProgramTest, WithoutAPrivateFolderForALinkATooLongPathIsRefusedNamingIt)
{
    const std::string disk = PathOfLength(1000, ".adf");
    WriteFile(disk, "");
    const std::string config = folder.Path() + "tmp.uae";
    WriteFile(config, "floppy0=" + disk + "\r\n");
    const std::string elsewhere = folder.Path() + "elsewhere";
    std::filesystem::create_directory(elsewhere);
    const std::string shared = folder.Path() + "shared";
    std::filesystem::create_directory(shared);
    std::filesystem::create_directory(shared + "/zarvo-uae-bridge");
    ::chmod((shared + "/zarvo-uae-bridge").c_str(), 0777);

    const struct {
        const char* name;
        std::optional<std::string> runtime_dir;
    } cases[] = {
        { "no runtime folder", std::nullopt },
        { "a relative runtime folder", std::string("run") },
        { "its folder is a link", folder.Path() + "linked" },
        { "its folder is open to others", shared },
    };
    std::filesystem::create_directory(folder.Path() + "linked");
    std::filesystem::create_directory_symlink(elsewhere, folder.Path() + "linked/zarvo-uae-bridge");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runtime_dir)
            environment["XDG_RUNTIME_DIR"] = *c.runtime_dir;
        else
            environment.erase("XDG_RUNTIME_DIR");
        EXPECT_EQ(RunBridge(config), 1);
        const std::string last = LogLines().back();
        EXPECT_NE(last.find("Error: The disk " + disk), std::string::npos) << last;
        EXPECT_NE(last.find("longer than the 999 bytes"), std::string::npos) << last;
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
        EXPECT_EQ(
            std::filesystem::directory_iterator(shared + "/zarvo-uae-bridge"), std::filesystem::directory_iterator());
    }
}

// fs-uae hangs on a FIFO, and a folder or device is no disk image.
TEST_F(BridgeProgramTest, OnlyRegularFilesAreHandedOverAsFloppies)
{
    const std::string fifo = folder.Path() + "disks/fifo.adf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string linked_fifo = folder.Path() + "disks/linked.adf";
    std::filesystem::create_symlink(fifo, linked_fifo);
    const struct {
        std::string disk;
        const char* what;
    } cases[] = {
        { fifo, "a FIFO" },
        { linked_fifo, "a FIFO" },
        { folder.Path() + "disks", "a folder" },
        { "/dev/null", "a device" },
    };
    const std::string config = folder.Path() + "tmp.uae";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disk);
        WriteFile(config, "floppy0=" + Disk() + "\r\nfloppy1=" + c.disk + "\r\nnr_floppies=2\r\n");
        EXPECT_EQ(RunBridge(config), 1);
        const std::string last = LogLines().back();
        EXPECT_NE(last.find("Error: The disk " + c.disk + " for drive DF1 is " + c.what + ", not a disk image file"),
            std::string::npos)
            << last;
    }

    // A disk that is not there (moved, deleted, not mounted) is refused too: fs-uae
    // would start with the drive empty and say nothing.
    const std::string file = folder.Path() + "disks/file.adf";
    WriteFile(file, "");
    for (const std::string& missing : { std::string("/no/such/disk.adf"), file + "/below-a-file.adf" }) {
        SCOPED_TRACE(missing);
        WriteFile(config, "floppy0=" + Disk() + "\r\nfloppy1=" + missing + "\r\nnr_floppies=2\r\n");
        EXPECT_EQ(RunBridge(config), 1);
        EXPECT_FALSE(Exists(Bin() + "fs-uae.args")) << "fs-uae was started";
        const std::string last = LogLines().back();
        EXPECT_NE(last.find("Error: The disk " + missing + " for drive DF1 is not there"), std::string::npos) << last;
    }
}

} // namespace

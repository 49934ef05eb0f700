// The bridge program itself, run as the desktop runs it, with a stand-in fs-uae
// on PATH that records the arguments it receives, and without a display (a
// failure then goes to standard error and the log only).

#include "bridge/CommandLine.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPrograms.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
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
        // so that a reader never sees half of them.
        WriteFile(Bin() + "fs-uae",
            "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.args.part\" && mv \"$0.args.part\" \"$0.args\"\n");
        ::chmod((Bin() + "fs-uae").c_str(), 0755);
        ::mkdir(RuntimeDir().c_str(), 0700);
        WriteFile(Disk(), std::string(901120, '\0'));
    }

    std::string Bin() const { return folder.Path() + "bin/"; }
    std::string RuntimeDir() const { return folder.Path() + "run"; }
    std::string Disk() const { return folder.Path() + "disks/Game (Disk 1 of 1).adf"; }
    std::string LogPath() const { return folder.Path() + "state/zarvo/uae-bridge.log"; }

    /// Runs the bridge on `config_path` in a clean environment; its exit code.
    int RunBridge(const std::string& config_path, const std::string& data_home = {})
    {
        std::remove((Bin() + "fs-uae.args").c_str());
        return testing_support::RunProgram({ "env", "-i", "HOME=" + folder.Path() + "home",
            "XDG_DATA_HOME=" + (data_home.empty() ? folder.Path() + "data" : data_home),
            "XDG_STATE_HOME=" + folder.Path() + "state", "XDG_RUNTIME_DIR=" + RuntimeDir(),
            "PATH=" + Bin() + ":/usr/bin:/bin", ZARVO_BRIDGE_PROGRAM, config_path });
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

    Words LogLines() const
    {
        Words lines;
        std::istringstream all(ReadFile(LogPath()));
        for (std::string line; std::getline(all, line);)
            lines.push_back(line);
        return lines;
    }

    testing_support::TempFolder folder;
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

    ASSERT_EQ(RunBridge(path, data_home), 0);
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

} // namespace

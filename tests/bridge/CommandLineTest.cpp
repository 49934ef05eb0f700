#include "bridge/CommandLine.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestPrograms.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Words = std::vector<std::string>;

TEST(CommandLineTest, WordsThatAShellWouldSplitAreQuoted)
{
    EXPECT_EQ(
        bridge::CommandLineForLog({ "fs-uae", "--floppy_drive_0=/a/b c.adf", "--x=it's", "", "--y=ü", "--cpu=68000" }),
        "fs-uae '--floppy_drive_0=/a/b c.adf' '--x=it'\\''s' '' '--y=ü' --cpu=68000");
}

// The line is one a shell reads back as the very words, whatever bytes they hold,
// and it holds no control byte itself, so that it stays one line of the log.
TEST(CommandLineTest, AShellReadsTheLineBackAsTheSameWords)
{
    const Words words { "fs-uae", "--a=line\nbreak", std::string("--b=\r\x1b[2J\x7f\x01", 9), "--c=it's \\ $HOME `x`",
        "--d='\n'", "--e=\"\\x0a\"", "", "--f=ü" };
    const std::string line = bridge::CommandLineForLog(words);
    for (const unsigned char c : line)
        EXPECT_FALSE(c < 0x20 || c == 0x7F) << line;

    testing_support::TempFolder folder;
    const std::string output = folder.Path() + "words";
    ASSERT_EQ(testing_support::RunProgram({ "bash", "-c", "printf '%s\\0' " + line + " > '" + output + "'" }), 0);
    Words read_back;
    std::istringstream all(testing_support::ReadFile(output));
    for (std::string word; std::getline(all, word, '\0');)
        read_back.push_back(word);
    EXPECT_EQ(read_back, words);
}

} // namespace

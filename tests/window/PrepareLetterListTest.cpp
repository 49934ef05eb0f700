#include "window/PrepareLetterList.h"
#include "tests/support/TestForm.h"

#include <gtest/gtest.h>

using testing_support::TestForm;

namespace {

const char* const DATABASE = "[#]\r\n"
                             "1943=AAAAAAAA0100001\r\n" // single disk, name ends in 3
                             "10 Great Games=BBBBBBBB0102CCCCCCCC010200002\r\n" // two disks, config 01
                             "[A]\r\n"
                             "Alpha=11111111010203\r\n" // 14 characters: invalid length
                             "Amber=111111110100004\r\n"
                             "Apex=22222222000300000003\r\n" // invalid (24), for the unknown-length row
                             "Arcade=333333330003444444440003555555550003000050\r\n" // 46: invalid
                             "Atlas=AAAAAAAA0003BBBBBBBB0003CCCCCCCC000300006\r\n" // three disks, config 00
                             "Aztec=DDDDDDDD0500007\r\n"
                             "[B]\r\n"
                             "Blitz=EEEEEEEE0X00008\r\n" // config not a number
                             "Brain=FFFFFFFF0X02EEEEEEEE0X0200009\r\n" // two disks, config not a number
                             "[ROMS]\r\n"
                             "ROMS=1234\r\n";

} // namespace

TEST(PrepareLetterListTest, MergesTicksAndCounts)
{
    struct Case {
        const char* name;
        int page;
        std::vector<std::string> keys;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "two-disk merge", 0, { "10 Great Games1", "10 Great Games2" }, { "[x] 10 Great Games" } },
        { "only disk 1 of two", 0, { "10 Great Games1" }, {} },
        { "only disk 2 of two", 0, { "10 Great Games2" }, { "[x] 10 Great Games" } },
        { "single-disk name ending in a digit", 0, { "1943" }, { "[x] 1943" } },
        { "three disks, config 00", 1, { "Atlas1", "Atlas2", "Atlas3" }, { "Atlas" } },
        { "disks 1 and 3 of three", 1, { "Atlas1", "Atlas3" }, { "Atlas" } },
        { "unknown key and invalid lengths stay unticked", 1, { "Alpha", "Arcade2", "Unknown4", "Zzz" },
            { "Alpha", "Arcade2", "Unknown4", "Zzz" } },
        { "single disks, with a digit that is no disk", 1, { "Amber", "Aztec", "Aztec1" },
            { "[x] Amber", "[x] Aztec", "[x] Aztec1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestForm test;
        test.memory_files.AddFile(std::string(TestForm::MEMORY_APP_DIR) + "zarvo.dat", DATABASE);
        test.OpenStores();
        for (const std::string& key : c.keys)
            test.lists[c.page].Add(key);
        window::PrepareLetterList(test.form, test.lists[c.page], c.page == 0 ? "#" : "A");
        EXPECT_EQ(test.ListTexts(c.page), c.expected);
        EXPECT_EQ(test.label1.Text(),
            "YOU have " + std::to_string(c.expected.size())
                + " of 1234 supportet games (if a game checked = you can play it) !");
    }
}

TEST(PrepareLetterListTest, FillAndPrepareAllCountsEveryListAndKeepsAMissingRomsCountEmpty)
{
    TestForm test;
    test.memory_files.AddFile(std::string(TestForm::MEMORY_APP_DIR) + "zarvo.dat",
        "[A]\r\nAmber=111111110100004\r\n[#]\r\n10 Great Games=BBBBBBBB0102CCCCCCCC010200002\r\n");
    test.memory_files.AddFile(std::string(TestForm::MEMORY_APP_DIR) + "zarvo.sav",
        "[A]\r\nAmber=/a.adf\r\nAmiga=/b.adf\r\nAtom=/c.adf\r\n\r\n"
        "[#]\r\n10 Great Games1=x.adf*/g.zip\r\n10 Great Games2=/g2.adf\r\n\r\n[!]\r\n!Bang=/d.adf\r\n");
    test.OpenStores();

    window::FillLetterLists(test.form);
    window::PrepareAllLetterLists(test.form);

    EXPECT_EQ(test.ListTexts(0), (std::vector<std::string> { "[x] 10 Great Games" }));
    EXPECT_EQ(test.ListTexts(1), (std::vector<std::string> { "[x] Amber", "Amiga", "Atom" }));
    EXPECT_EQ(test.label1.Text(), "YOU have 4 of  supportet games (if a game checked = you can play it) !");
}

TEST(PrepareLetterListTest, AConfigNumberThatIsNoNumberLeavesTheGameUntickedAndIsReported)
{
    TestForm test;
    test.memory_files.AddFile(std::string(TestForm::MEMORY_APP_DIR) + "zarvo.dat", DATABASE);
    test.OpenStores();
    for (const char* key : { "Blitz", "Brain1", "Brain2", "Bzz" })
        test.lists[2].Add(key);

    const std::vector<std::string> problems = window::PrepareLetterList(test.form, test.lists[2], "B");

    EXPECT_EQ(test.ListTexts(2), (std::vector<std::string> { "Blitz", "Brain", "Bzz" }));
    const std::string head
        = "The game database \"" + std::string(TestForm::MEMORY_APP_DIR) + "zarvo.dat\" gives the game ";
    const std::string tail = "which is not a number: the game stays unticked and cannot be started.";
    EXPECT_EQ(problems,
        (std::vector<std::string> { head + "\"Blitz\" the configuration number \"0X\", " + tail,
            head + "\"Brain\" the configuration number \"0X\", " + tail }));
}

/*
 * Tests how a letter page's list is prepared from the disk keys found in the collection. Preparing
 * merges the keys of a multi-disk game into one row named after the game and prefixes "[x] " when
 * its database entry allows a tick. It also writes to label1 how many rows the lists hold against
 * the ROMS count. FillLetterLists loads every page from zarvo.sav before PrepareAllLetterLists
 * runs. A configuration number that is no number comes back from PrepareLetterList as a problem
 * text.
 */
#include "window/PrepareLetterList.h"
#include "tests/support/TestForm.h"

#include <gtest/gtest.h>

using testing_support::TestForm;

namespace {

// A single-disk entry here is 15 characters, and each disk of a multi-disk entry takes 12
// characters before the five-character id. So two disks give 29 characters and three give 41, as
// in 10 Great Games and Atlas.
const char* const DATABASE
    = "[#]\r\n"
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
      "[C]\r\n"
      "Chronicle=C00000010505C00000020505C00000030505C00000040505C0000005050500010\r\n" // five disks
      "Cycle="
      "C10000010510C10000020510C10000030510C10000040510C10000050510C10000060510C10000070510C10000080510C10000090510C100"
      "0010051000011\r\n" // ten disks
      "Cycle1=C20000010502C2000002050200012\r\n" // two disks: keys Cycle11, Cycle12
      "Codex="
      "C30000010020C30000020020C30000030020C30000040020C30000050020C30000060020C30000070020C30000080020C30000090020C300"
      "00100020C30000110020C30000120020C30000130020C30000140020C30000150020C30000160020C30000170020C30000180020C3000019"
      "0020C3000020002000013\r\n" // twenty disks, config 00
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
    // A multi-disk game becomes one row only when the key of its last disk is present. Earlier
    // disks alone leave no row, as "only disk 1 of two" and "five disks without the last" expect.
    // A gap before the last disk still gives the row ("disks 1 and 3 of three"). Entries with
    // config 00 (Atlas, Codex) give the plain name without "[x] ".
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
        { "five disks", 3, { "Chronicle1", "Chronicle2", "Chronicle3", "Chronicle4", "Chronicle5" },
            { "[x] Chronicle" } },
        { "only the last of five", 3, { "Chronicle5" }, { "[x] Chronicle" } },
        { "five disks without the last", 3, { "Chronicle1", "Chronicle2", "Chronicle3", "Chronicle4" }, {} },
        // "Cycle11" is disk 1 of "Cycle1": "Cycle" has ten disks.
        { "ten disks beside a two-disk game that ends in 1", 3,
            { "Cycle1", "Cycle10", "Cycle11", "Cycle12", "Cycle2", "Cycle3", "Cycle4", "Cycle5", "Cycle6", "Cycle7",
                "Cycle8", "Cycle9" },
            { "[x] Cycle", "[x] Cycle1" } },
        { "disk 10 of ten alone", 3, { "Cycle10" }, { "[x] Cycle" } },
        { "disk 1 of two alone", 3, { "Cycle11" }, {} },
        { "twenty disks, config 00", 3, { "Codex1", "Codex10", "Codex19", "Codex2", "Codex20", "Codex9" },
            { "Codex" } },
        { "a disk beyond twenty", 3, { "Codex21" }, { "Codex21" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestForm test;
        test.memory_files.AddFile(std::string(TestForm::MEMORY_APP_DIR) + "zarvo.dat", DATABASE);
        test.OpenStores();
        for (const std::string& key : c.keys)
            test.lists[c.page].Add(key);
        // Page 0 is the "#" section. Other pages map to a letter by adding the page to '@', e.g.
        // page 3 gives '@' + 3 = 'C'.
        window::PrepareLetterList(test.form, test.lists[c.page], c.page == 0 ? "#" : std::string(1, '@' + c.page));
        EXPECT_EQ(test.ListTexts(c.page), c.expected);
        // The count is the number of rows left, ticked or not. For example, "three disks, config
        // 00" leaves one unticked row and expects "YOU have 1 of 1234". The 1234 comes from ROMS
        // in the [ROMS] section.
        EXPECT_EQ(test.label1.Text(),
            "YOU have " + std::to_string(c.expected.size())
                + " of 1234 supportet games (if a game checked = you can play it) !");
    }
}

TEST(PrepareLetterListTest, FillAndPrepareAllCountsEveryListAndKeepsAMissingRomsCountEmpty)
{
    TestForm test;
    // This database has no [ROMS] section.
    test.memory_files.AddFile(std::string(TestForm::MEMORY_APP_DIR) + "zarvo.dat",
        "[A]\r\nAmber=111111110100004\r\n[#]\r\n10 Great Games=BBBBBBBB0102CCCCCCCC010200002\r\n");
    // Each section's keys go to that section's page, so Amiga and Atom are listed although the
    // database does not know them.
    test.memory_files.AddFile(std::string(TestForm::MEMORY_APP_DIR) + "zarvo.sav",
        "[A]\r\nAmber=/a.adf\r\nAmiga=/b.adf\r\nAtom=/c.adf\r\n\r\n"
        "[#]\r\n10 Great Games1=x.adf*/g.zip\r\n10 Great Games2=/g2.adf\r\n\r\n[!]\r\n!Bang=/d.adf\r\n");
    test.OpenStores();

    // Filling comes first. Preparing every list then counts rows across all pages: one on "#" plus
    // three on "A" gives 4.
    window::FillLetterLists(test.form);
    window::PrepareAllLetterLists(test.form);

    EXPECT_EQ(test.ListTexts(0), (std::vector<std::string> { "[x] 10 Great Games" }));
    EXPECT_EQ(test.ListTexts(1), (std::vector<std::string> { "[x] Amber", "Amiga", "Atom" }));
    // Without a ROMS value nothing stands between "of" and "supportet".
    EXPECT_EQ(test.label1.Text(), "YOU have 4 of  supportet games (if a game checked = you can play it) !");
}

TEST(PrepareLetterListTest, AConfigNumberThatIsNoNumberLeavesTheGameUntickedAndIsReported)
{
    TestForm test;
    test.memory_files.AddFile(std::string(TestForm::MEMORY_APP_DIR) + "zarvo.dat", DATABASE);
    test.OpenStores();
    for (const char* key : { "Blitz", "Brain1", "Brain2", "Bzz" })
        test.lists[2].Add(key);

    // There is one problem text per game, not per disk key: Brain1 and Brain2 give a single report
    // naming "Brain".
    const std::vector<std::string> problems = window::PrepareLetterList(test.form, test.lists[2], "B");

    // Brain's keys are still merged and only the tick is withheld. Bzz, which the database does
    // not know, is kept unticked.
    EXPECT_EQ(test.ListTexts(2), (std::vector<std::string> { "Blitz", "Brain", "Bzz" }));
    const std::string head
        = "The game database \"" + std::string(TestForm::MEMORY_APP_DIR) + "zarvo.dat\" gives the game ";
    const std::string tail = "which is not a number: the game stays unticked and cannot be started.";
    EXPECT_EQ(problems,
        (std::vector<std::string> { head + "\"Blitz\" the configuration number \"0X\", " + tail,
            head + "\"Brain\" the configuration number \"0X\", " + tail }));
}

/*
 * Tests dat::ImportDats end to end on XML DATs built with DatXml. It checks how disks group into
 * games and how each line's name, CRCs, configuration and disk counts are written, and which names
 * and CRCs are skipped and why. It also covers the section layout, merging into an existing file,
 * stable picture ids and repeat imports, errors for broken XML, and the printed report. Most tests
 * compare lines without picture ids, so ids are checked only where FirstId or PictureIds give
 * them.
 */
#include "dat/ImportDats.h"

#include "dat/DatFile.h"
#include "dat/GameNames.h"
#include "dat/ImportReport.h"
#include "dat/NameFlags.h"
#include "dat/PictureIds.h"
#include "data/CrcText.h"
#include "tests/dat/DatXml.h"
#include "text/AsciiText.h"

#include <gtest/gtest.h>

#include <algorithm>

using dat::SkipReason;
using testing_support::DatGame;
using testing_support::DatXml;
using testing_support::GameLinesWithoutPictures;
using testing_support::StoreLines;
using Texts = std::vector<std::string>;

namespace {

// Imports one DAT named test.dat with default options on top of the given existing lines.
dat::ImportResult Import(const std::vector<DatGame>& games, const Texts& existing = {})
{
    return dat::ImportDats({ { "test.dat", DatXml(games) } }, existing, {});
}

/// The game lines of a database text, each without its picture id.
/// Every skipped disk and game as "disk|game name: reason", sorted.
Texts SkippedTexts(const dat::ImportReport& report)
{
    // Disks and games share one list, told apart by a "disk " or "game " prefix; sorting removes
    // any dependence on report order.
    Texts texts;
    for (const auto& skipped : report.skipped_disks)
        texts.push_back("disk " + skipped.name + ": " + dat::SkipReasonText(skipped.reason));
    for (const auto& skipped : report.skipped_games)
        texts.push_back("game " + skipped.name + ": " + dat::SkipReasonText(skipped.reason));
    std::sort(texts.begin(), texts.end());
    return texts;
}

/// The picture id that a game of these disks gets in a file where no id is taken.
std::string FirstId(const std::vector<std::uint32_t>& crcs)
{
    // A fresh PictureIds has no id taken, so this is the id the first game with these CRCs gets in
    // an empty file.
    return dat::PictureIds().Give(crcs);
}

/// The DAT entries "<title> (Disk k of n)" with the CRCs first_crc + k.
std::vector<DatGame> TitleDisks(const std::string& title, int disks, std::uint32_t first_crc)
{
    std::vector<DatGame> games;
    // Disk k gets CRC first_crc + k, so TitleDisks("Five", 5, 0x500) gives 00000501 through
    // 00000505, never 00000500.
    for (int k = 1; k <= disks; ++k)
        games.push_back({ title + " (Disk " + std::to_string(k) + " of " + std::to_string(disks) + ")",
            data::CrcText(first_crc + static_cast<std::uint32_t>(k)) });
    return games;
}

/// The game line, without its picture id, of the set TitleDisks gives.
std::string SetLine(const std::string& title, int disks, std::uint32_t first_crc)
{
    std::string line = title + "=";
    // Each disk adds its CRC, the default configuration 05 and the disk count in two digits, so
    // Five adds 05 then 05 per disk and Twenty adds 05 then 20.
    for (int k = 1; k <= disks; ++k)
        line += data::CrcText(first_crc + static_cast<std::uint32_t>(k)) + "05" + (disks < 10 ? "0" : "")
            + std::to_string(disks);
    return line;
}

std::vector<DatGame> operator+(std::vector<DatGame> a, const std::vector<DatGame>& b)
{
    // a is taken by value, so the left list is copied and appended to, letting cases chain lists
    // with +.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Game(const std::string& name, SkipReason reason)
{
    return "game " + name + ": " + dat::SkipReasonText(reason);
}

} // namespace

TEST(ImportDatsTest, GroupsDisksIntoGamesAndNamesThemSoTheLauncherFindsThem)
{
    struct Case {
        const char* name;
        std::vector<DatGame> games;
        Texts lines; ///< game lines without picture ids, in file order
        Texts skipped;
    };
    // From the rows: a disk part such as (Disk 1 of 2) is cut from the name along with the blank
    // before it. Three (Disk 1 of 3)[h X] becomes Three[h X], and Late (Disk 1 of 2)(A1200)
    // becomes Late(A1200). Disks are ordered by number, not DAT order, and lower-case CRCs turn
    // upper case. A set holds up to 20 disks; 21 is too many. Flags that differ from disk to disk
    // are dropped. A clean set wins over flagged copies without any skip.
    const Case cases[] = {
        { "complete sets of 2, 3 and 4 disks; CRCs in upper case",
            { { "Two (1990)(Disk 1 of 2)", "abcdef01" }, { "Two (1990)(Disk 2 of 2)", "00000002" },
                { "Three (Disk 1 of 3)[h X]", "00000031" }, { "Three (Disk 2 of 3)[h X]", "00000032" },
                { "Three (Disk 3 of 3)[h X]", "00000033" }, { "Four(Disk 1 of 4)", "00000041" },
                { "Four(Disk 2 of 4)", "00000042" }, { "Four(Disk 3 of 4)", "00000043" },
                { "Four(Disk 4 of 4)", "00000044" } },
            { "Four=000000410504000000420504000000430504000000440504",
                "Three[h X]=000000310503000000320503000000330503", "Two (1990)=ABCDEF010502000000020502" },
            {} },
        { "single disks, section # for a digit", { { "Zool (1992)", "0000000A" }, { "1943 (1988)", "0000000B" } },
            { "1943 (1988)=0000000B05", "Zool (1992)=0000000A05" }, {} },
        { "disk 2 listed before disk 1", { { "Late (Disk 2 of 2)", "00000002" }, { "Late (Disk 1 of 2)", "00000001" } },
            { "Late=000000010502000000020502" }, {} },
        { "a missing disk", { { "Gap (Disk 1 of 3)", "00000001" }, { "Gap (Disk 3 of 3)", "00000003" } }, {},
            { Game("Gap", SkipReason::MissingDisk) } },
        { "five, twenty and twenty-one disks", TitleDisks("Five", 5, 0x500) + TitleDisks("Twenty", 20, 0x2000),
            { SetLine("Five", 5, 0x500), SetLine("Twenty", 20, 0x2000) }, {} },
        { "twenty-one disks", TitleDisks("Many", 21, 0x2100), {}, { Game("Many", SkipReason::TooManyDisks) } },
        // Either game's disk key "X11" would name the other's disk.
        { "a two-disk game whose name ends in 1 beside an eleven-disk game",
            TitleDisks("X1", 2, 0x100) + TitleDisks("X", 11, 0x1100) + TitleDisks("Y", 10, 0x1000),
            { SetLine("Y", 10, 0x1000) },
            { Game("X", SkipReason::DiskKeyCollision), Game("X1", SkipReason::DiskKeyCollision) } },
        { "dump flags that differ from disk to disk",
            { { "Hop (1990)(Disk 1 of 2)[a]", "00000001" }, { "Hop (1990)(Disk 2 of 2)[b]", "00000002" } },
            { "Hop (1990)=000000010502000000020502" }, {} },
        { "flagged copies beside a clean set",
            { { "Run (Disk 1 of 2)", "00000001" }, { "Run (Disk 2 of 2)", "00000002" },
                { "Run (Disk 1 of 2)[a]", "00000003" }, { "Run (Disk 2 of 2)[b]", "00000004" } },
            { "Run=000000010502000000020502" }, {} },
        { "a disk number beyond the count", { { "Odd (Disk 3 of 2)", "00000001" } }, {},
            { Game("Odd", SkipReason::DiskNumberOutOfRange) } },
        { "two disks with the same CRC", { { "Twin (Disk 1 of 2)", "00000001" }, { "Twin (Disk 2 of 2)", "00000001" } },
            {}, { Game("Twin", SkipReason::SameCrcTwice) } },
        { "missing and malformed CRCs",
            { { "None", "" }, { "Short", "1234567" }, { "Long", "123456789" }, { "Nonhex", "1234567G" },
                { "Half (Disk 1 of 2)", "00000001" }, { "Half (Disk 2 of 2)", "0x000002" } },
            {},
            { "disk Half (Disk 2 of 2): CRC is not 8 hexadecimal digits", "disk Long: CRC is not 8 hexadecimal digits",
                "disk None: no CRC", "disk Nonhex: CRC is not 8 hexadecimal digits",
                "disk Short: CRC is not 8 hexadecimal digits", Game("Half", SkipReason::MissingDisk) } },
        { "a name holding \"=\" or a control character", { { "A=B", "00000001" }, { "Ctrl\x01Name", "00000002" } }, {},
            { Game("A=B", SkipReason::ForbiddenCharacter), Game("Ctrl\x01Name", SkipReason::ForbiddenCharacter) } },
        { "a name beginning with \"!\" or a blank", { { "!Bang", "00000001" }, { " Space", "00000002" } }, {},
            { Game(" Space", SkipReason::BadFirstCharacter), Game("!Bang", SkipReason::BadFirstCharacter) } },
        { "\"=\" behind the disk part of a title",
            { { "Eq (Disk 1 of 2)[a=b]", "00000001" }, { "Eq (Disk 2 of 2)[a=b]", "00000002" } }, {},
            { Game("Eq[a=b]", SkipReason::ForbiddenCharacter) } },
        { "a set named by its disk part alone", { { "(Disk 1 of 2)", "00000001" }, { "(Disk 2 of 2)", "00000002" } },
            {}, { Game("", SkipReason::BadFirstCharacter) } },
        { "a name beginning with a lower-case letter gets a capital", { { "xenon 2 (1989)", "00000001" } },
            { "Xenon 2 (1989)=0000000105" }, {} },
        { "names that differ only in case",
            { { "Foo", "00000001" }, { "FOO", "00000002" }, { "foo", "00000004" }, { "Fob", "00000003" } },
            { "Fob=0000000305" },
            { Game("FOO", SkipReason::NameCollision), Game("Foo", SkipReason::NameCollision),
                Game("Foo", SkipReason::NameCollision) } },
        { "a name that equals another game's disk key",
            { { "Bar (Disk 1 of 2)", "00000001" }, { "Bar (Disk 2 of 2)", "00000002" }, { "bar2", "00000003" } }, {},
            { Game("Bar", SkipReason::DiskKeyCollision), Game("Bar2", SkipReason::DiskKeyCollision) } },
        { "machine flags choose the AGA configuration",
            { { "Aga Game (1994)(AGA)", "00000001" }, { "Big Box (A1200)(Disk 1 of 2)", "00000002" },
                { "Big Box (A1200)(Disk 2 of 2)", "00000003" }, { "Either (ECS-AGA)", "00000004" },
                { "Agasoft (AGAS)", "00000005" }, { "Seam (AGA(Disk 1 of 2))", "00000006" },
                { "Seam (AGA(Disk 2 of 2))", "00000007" }, { "Late (Disk 1 of 2)(A1200)", "00000008" },
                { "Late (Disk 2 of 2)(A1200)", "00000009" } },
            { "Aga Game (1994)(AGA)=0000000150", "Agasoft (AGAS)=0000000505",
                "Big Box (A1200)=000000025002000000035002", "Either (ECS-AGA)=0000000405",
                "Late(A1200)=000000085002000000095002", "Seam (AGA)=000000065002000000075002" },
            {} },
        { "a name with a non-ASCII letter keeps its UTF-8 bytes", { { "Caf\xC3\xA9 Racer (1991)", "00000001" } },
            { "Caf\xC3\xA9 Racer (1991)=0000000105" }, {} },
    };
    // More rows: (AGA) and (A1200) choose configuration 50, while (ECS-AGA) and (AGAS) keep 05.
    // Names that differ only in case all fall out; foo is reported as Foo because a lower-case
    // first letter is capitalised. bar2 becomes Bar2, which equals a disk key of the two-disk Bar,
    // so both go. A CRC counts only as exactly eight hex digits, and a set with a bad disk is
    // reported as missing that disk.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const dat::ImportResult result = Import(c.games);
        EXPECT_EQ(GameLinesWithoutPictures(result.database), c.lines);
        // The expected skips are sorted here because SkippedTexts sorts the reported ones.
        Texts skipped = c.skipped;
        std::sort(skipped.begin(), skipped.end());
        EXPECT_EQ(SkippedTexts(result.report), skipped);
    }
}

// Each byte must be found forbidden or not wherever it stands in a name, and the
// name written as the DAT spells it.
TEST(ImportDatsTest, ChecksEveryByteWhereverItStands)
{
    for (const std::size_t size : { 2u, 9u, 21u }) {
        // Only inner positions change, so the name still starts and ends with N and the byte under
        // test is the only possible reason to refuse it.
        for (std::size_t at = 1; at + 1 < size; ++at) {
            for (int byte = 0; byte < 256; ++byte) {
                std::string text(size, 'N');
                text[at] = static_cast<char>(byte);
                const std::string name = dat::DatabaseName(text);
                // Forbidden are the control bytes below 0x20, "=" and 0x7F; bytes of 0x80 and
                // above pass.
                const bool forbidden = byte < 0x20 || byte == '=' || byte == 0x7F;
                ASSERT_EQ(dat::NameProblem(name) == SkipReason::ForbiddenCharacter, forbidden)
                    << "size " << size << ", byte " << byte << " at " << at;
                // DatabaseName must return such a name byte for byte; ASSERT stops at the first
                // failure rather than reporting every remaining byte.
                ASSERT_EQ(name, text);
            }
        }
    }
}

// A flag must be read wherever it stands, and only a whole flag.
TEST(ImportDatsTest, ReadsNameFlagsWhereverTheyStand)
{
    // Title lengths 0 to 39 move the flags to every offset.
    for (std::size_t size = 0; size < 40; ++size) {
        const std::string title(size, 'T');
        const dat::NameFlags flags = dat::ReadNameFlags(title + " (1990)(Disk 2 of 3)(AGA)[a]");
        ASSERT_TRUE(flags.disk_part) << "title of " << size;
        // start is the index of the disk part's "(" and end is one past its ")". The title plus "
        // (1990)" is size + 7 bytes, and "(Disk 2 of 3)" is 13 bytes, so the part ends at size +
        // 20.
        EXPECT_EQ(flags.disk_part->start, size + 7);
        EXPECT_EQ(flags.disk_part->end, size + 20);
        EXPECT_EQ(std::pair(flags.disk_part->disk, flags.disk_part->disks), std::pair(2, 3));
        EXPECT_TRUE(flags.aga) << "title of " << size;

        const dat::NameFlags at_end = dat::ReadNameFlags(title + "(AGA)(Disk 1 of 2)");
        ASSERT_TRUE(at_end.disk_part) << "title of " << size;
        // Here the title plus "(AGA)" is size + 5 bytes, so the 13-byte disk part ends at size +
        // 18.
        EXPECT_EQ(at_end.disk_part->end, size + 18);
        EXPECT_TRUE(at_end.aga) << "title of " << size;

        // (AGAS) is not the AGA flag, (Disk 2 of x) has no number, (Disk) has no count and (A1200(
        // never closes, so no flag is read.
        const dat::NameFlags none = dat::ReadNameFlags(title + " (AGAS)(Disk 2 of x)(Disk)(A1200(");
        EXPECT_FALSE(none.disk_part) << "title of " << size;
        EXPECT_FALSE(none.aga) << "title of " << size;
    }
}

TEST(ImportDatsTest, WritesTheDatabaseInItsOwnForm)
{
    // The database has one section per first character, with [#] for a digit. Each game is written
    // as name=CRC and configuration 05, plus a two-digit count per disk for a set, then the
    // picture id. Lines end in CRLF and each section ends with a blank line. A closing [ROMS]
    // section holds ROMS=4, the number of games.
    const dat::ImportResult result = Import({ { "ABE", "0000000A" }, { "Zak (Disk 1 of 2)", "0000000B" },
        { "Abd", "0000000C" }, { "Zak (Disk 2 of 2)", "0000000D" }, { "9 Lives", "0000000E" } });

    // Sorted without regard to case: "Abd" before "ABE".
    EXPECT_EQ(result.database,
        "[#]\r\n9 Lives=0000000E05" + FirstId({ 0xE }) + "\r\n\r\n[A]\r\nAbd=0000000C05" + FirstId({ 0xC })
            + "\r\nABE=0000000A05" + FirstId({ 0xA }) + "\r\n\r\n[Z]\r\nZak=0000000B05020000000D0502"
            + FirstId({ 0xB, 0xD }) + "\r\n\r\n[ROMS]\r\nROMS=4\r\n\r\n");
    EXPECT_EQ(result.report.dats_read, 1);
    EXPECT_EQ(result.report.disks_read, 5);
    // games_written counts by disk count from index 0 for one disk: 9 Lives, Abd and ABE have one
    // disk, Zak has two.
    EXPECT_EQ(result.report.games_written, (std::array<int, data::MAX_DISKS> { 3, 1, 0, 0 }));
}

TEST(ImportDatsTest, TakesTheChosenConfigurationAndTheDatsMachineFlag)
{
    const std::string games = DatXml({ { "Plain", "00000001" } });
    dat::ImportOptions options;
    // The same one-game DAT is imported twice with config 20: once it stays as chosen, once a
    // header holding (AGA) moves it to 50.
    options.config = "20";
    EXPECT_EQ(GameLinesWithoutPictures(dat::ImportDats({ { "a.dat", games } }, {}, options).database),
        Texts { "Plain=0000000120" });
    EXPECT_EQ(GameLinesWithoutPictures(dat::ImportDats(
                  { { "b.dat", DatXml({ { "Plain", "00000001" } }, "Amiga - Games (AGA)") } }, {}, options)
                                           .database),
        Texts { "Plain=0000000150" });
}

TEST(ImportDatsTest, MergesIntoTheExistingFileKeepingItsLines)
{
    // Existing lines keep their text and order, including a stray line without "=" and the [Extra]
    // section; the old count ROMS=99 is replaced.
    const Texts existing = { "[A]", "amber=1111111105x0001", "Axe=2222222201demo1", "stray line", "", "[B]",
        "Bolt=3333333300023333333400020042A", "", "[Extra]", "Key=Value", "", "[ROMS]", "ROMS=99", "" };
    const dat::ImportResult result
        = Import({ { "Apple", "00000001" }, { "AMBER", "00000002" }, { "Axe", "22222222" }, { "Bolt2", "00000003" },
                     { "Aa", "00000004" }, { "Azure", "00000005" } },
            existing);

    // Key= is the [Extra] line Key=Value with its last five bytes cut, since every line holding
    // "=" is trimmed. amber, Axe and Bolt keep their existing values.
    EXPECT_EQ(GameLinesWithoutPictures(result.database),
        (Texts { "Aa=0000000405", "amber=1111111105", "Apple=0000000105", "Axe=2222222201", "Azure=0000000505",
            "Bolt=333333330002333333340002", "Key=" }));
    const Texts lines = StoreLines(result.database);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "stray line"), lines.end());
    // ROMS=6 counts the six game lines: amber, Axe and Bolt from the file plus Aa, Apple and
    // Azure.
    EXPECT_EQ(Texts(lines.end() - 6, lines.end()), (Texts { "[Extra]", "Key=Value", "", "[ROMS]", "ROMS=6", "" }));
    // Axe with the CRC the file already holds counts as already in the file. AMBER meets amber
    // without regard to case, and Bolt2 meets a disk key of the two-disk Bolt, so both are
    // NameTaken.
    EXPECT_EQ(result.report.already_in_file, 1);
    EXPECT_EQ(SkippedTexts(result.report),
        (Texts { Game("AMBER", SkipReason::NameTaken), Game("Bolt2", SkipReason::NameTaken) }));
}

TEST(ImportDatsTest, ImportingAgainChangesNothingAndPictureIdsStayStable)
{
    const std::vector<DatGame> first
        = { { "Alpha", "00000001" }, { "Beta (Disk 1 of 2)", "00000002" }, { "Beta (Disk 2 of 2)", "00000003" } };
    const std::vector<DatGame> second = { { "Gamma", "00000004" }, { "Alpha", "00000001" } };
    // The same two DATs in either order must give the same text, picture ids included.
    const std::string one_then_two
        = dat::ImportDats({ { "1.dat", DatXml(first) }, { "2.dat", DatXml(second) } }, {}, {}).database;
    const std::string two_then_one
        = dat::ImportDats({ { "2.dat", DatXml(second) }, { "1.dat", DatXml(first) } }, {}, {}).database;
    EXPECT_EQ(one_then_two, two_then_one);

    const dat::ImportResult again
        = dat::ImportDats({ { "1.dat", DatXml(first) }, { "2.dat", DatXml(second) } }, StoreLines(one_then_two), {});
    EXPECT_EQ(again.database, one_then_two);
    EXPECT_EQ(again.report.already_in_file, 4); // Alpha twice: once from each DAT
    EXPECT_EQ(again.report.games_written, (std::array<int, data::MAX_DISKS> {}));
    EXPECT_TRUE(again.report.skipped_games.empty());
}

// A title that comes as sets of different disk counts gets one game of each, the
// count telling them apart; names that meet no other count stay as they are, and
// importing again, alone or after an earlier import of one of the sets, adds nothing twice.
TEST(ImportDatsTest, SetsOfOneNameAndDifferentDiskCountsAreNamedByTheirCounts)
{
    const std::vector<DatGame> thrilled = { { "Thrilled (1995)(Embassy)(AGA)(Disk 1 of 2)", "00000021" },
        { "Thrilled (1995)(Embassy)(AGA)(Disk 2 of 2)", "00000022" },
        { "Thrilled (1995)(Embassy)(AGA)(Disk 1 of 3)", "00000031" },
        { "Thrilled (1995)(Embassy)(AGA)(Disk 2 of 3)", "00000032" },
        { "Thrilled (1995)(Embassy)(AGA)(Disk 3 of 3)", "00000033" }, { "THRILLED (1995)(Embassy)(AGA)", "00000011" },
        { "Twice", "00000041" }, { "TWICE", "00000042" }, { "Alone (Disk 1 of 2)", "00000051" },
        { "Alone (Disk 2 of 2)", "00000052" } };
    const dat::ImportResult result = Import(thrilled);
    // The three Thrilled sets meet in name, case aside, so each gets its disk count as (1 disk),
    // (2 disks) or (3 disks), keeping the DAT's spelling. Alone meets no other count and keeps its
    // name. Twice and TWICE, both of one disk, cannot be told apart and are skipped.
    EXPECT_EQ(GameLinesWithoutPictures(result.database),
        (Texts { "Alone=000000510502000000520502", "THRILLED (1995)(Embassy)(AGA) (1 disk)=0000001150",
            "Thrilled (1995)(Embassy)(AGA) (2 disks)=000000215002000000225002",
            "Thrilled (1995)(Embassy)(AGA) (3 disks)=000000315003000000325003000000335003" }));
    EXPECT_EQ(SkippedTexts(result.report),
        (Texts { Game("TWICE", SkipReason::NameCollision), Game("Twice", SkipReason::NameCollision) }));

    const dat::ImportResult again = Import(thrilled, StoreLines(result.database));
    EXPECT_EQ(again.database, result.database);
    // Four games are found again: the three Thrilled sets and Alone.
    EXPECT_EQ(again.report.already_in_file, 4);

    // The file holds the 2-disk set under the title from an import of it alone:
    // it stays, and the 3-disk set comes beside it.
    const std::vector<DatGame> two_only(thrilled.begin(), thrilled.begin() + 2);
    const std::vector<DatGame> both(thrilled.begin(), thrilled.begin() + 5);
    const dat::ImportResult first = Import(two_only);
    const dat::ImportResult merged = Import(both, StoreLines(first.database));
    EXPECT_EQ(GameLinesWithoutPictures(merged.database),
        (Texts { "Thrilled (1995)(Embassy)(AGA)=000000215002000000225002",
            "Thrilled (1995)(Embassy)(AGA) (3 disks)=000000315003000000325003000000335003" }));
    // Only the 2-disk set, found under the bare title, counts as already in the file.
    EXPECT_EQ(merged.report.already_in_file, 1);
    EXPECT_TRUE(merged.report.skipped_games.empty());

    // A title of 3 disks whose versions form no set of one flag is named by the
    // title alone, as a whole 2-disk set of the title is: the 3-disk game takes
    // its count, and the other keeps its name.
    const dat::ImportResult duo = Import({ { "Duo (Disk 1 of 2)", "00000061" }, { "Duo (Disk 2 of 2)", "00000062" },
        { "Duo (Disk 1 of 3)[a]", "00000071" }, { "Duo (Disk 2 of 3)[b]", "00000072" },
        { "Duo (Disk 3 of 3)", "00000073" } });
    // Duo's 2-disk set keeps the bare name, and the 3-disk set, its flags dropped, becomes Duo (3
    // disks).
    EXPECT_EQ(GameLinesWithoutPictures(duo.database),
        (Texts { "Duo=000000610502000000620502", "Duo (3 disks)=000000710503000000720503000000730503" }));
    EXPECT_TRUE(duo.report.skipped_games.empty());
}

// The count's section and key are "ROMS", which is also a fine name for a game.
TEST(ImportDatsTest, AGameCalledRomsStandsUnderItsLetterBesideTheCount)
{
    const dat::ImportResult result = Import({ { "ROMS", "00000001" } });
    // The game line and the count line both start with ROMS=, yet the re-import below still finds
    // the game and counts it as already in the file.
    EXPECT_EQ(result.database, "[R]\r\nROMS=0000000105" + FirstId({ 0x1 }) + "\r\n\r\n[ROMS]\r\nROMS=1\r\n\r\n");

    const dat::ImportResult again = Import({ { "ROMS", "00000001" } }, StoreLines(result.database));
    EXPECT_EQ(again.database, result.database);
    EXPECT_EQ(again.report.already_in_file, 1);
}

TEST(ImportDatsTest, PictureIdsAreUniqueAndNeverNameANumberedScreenshot)
{
    // Give returns a five-byte id starting with a capital; asking the same PictureIds again for
    // the same CRCs gives a different id, because the first is now taken.
    dat::PictureIds ids;
    const std::string id = ids.Give({ 1 });
    ASSERT_EQ(id.size(), 5u);
    EXPECT_TRUE(id[0] >= 'A' && id[0] <= 'Z') << id;
    // A clash moves to the next free id.
    const std::string next = ids.Give({ 1 });
    EXPECT_NE(next, id);
    EXPECT_EQ(id, FirstId({ 1 }));
    // With id and 12345 marked by Take, Give returns the same second id as before, so Take
    // reserves an id just as Give does, and taking 12345 changes nothing here.
    dat::PictureIds taken;
    taken.Take(id);
    taken.Take("12345");
    EXPECT_EQ(taken.Give({ 1 }), next);

    // The existing file's ids are taken, even that of a line which is no valid entry.
    const Texts existing = { "[A]", "Alpha=" + id, "", "[ROMS]", "ROMS=1", "" };
    const dat::ImportResult result = Import({ { "Beta", "00000001" } }, existing);
    EXPECT_NE(result.database.find("Beta=0000000105" + next + "\r\n"), std::string::npos) << result.database;
}

TEST(ImportDatsTest, AGameOfSeveralFilesIsOneGameOfThoseDisks)
{
    // Builds count rom elements named d1.adf upward, with CRCs 00000001 up to the count.
    const auto roms = [](int count) {
        std::string xml;
        for (int k = 1; k <= count; ++k)
            xml += "<rom name=\"d" + std::to_string(k) + ".adf\" crc=\"" + data::CrcText(static_cast<std::uint32_t>(k))
                + "\"/>";
        return xml;
    };
    // Pair and Six become sets of their roms in order, and Many has 21 roms, one more than a game
    // may hold. Broken's second rom lacks a crc, so that disk is skipped and the game misses it.
    const std::string xml = "<datafile><game name=\"Pair\">" + roms(2) + "</game><game name=\"Six\">" + roms(6)
        + "</game><game name=\"Many\">" + roms(21)
        + "</game><game name=\"Broken\"><rom name=\"a\" crc=\"00000001\"/><rom name=\"b\"/></game></datafile>";
    const dat::ImportResult result = dat::ImportDats({ { "sets.dat", xml } }, {}, {});
    EXPECT_EQ(
        GameLinesWithoutPictures(result.database), (Texts { "Pair=000000010502000000020502", SetLine("Six", 6, 0) }));
    EXPECT_EQ(SkippedTexts(result.report),
        (Texts {
            "disk Broken: no CRC", Game("Broken", SkipReason::MissingDisk), Game("Many", SkipReason::TooManyDisks) }));
    // 31 disks read are 2 + 6 + 21 + 2: every rom counts, including those of skipped games.
    EXPECT_EQ(result.report.disks_read, 31);
}

TEST(ImportDatsTest, ReadsDatsInOtherEncodingsAsUtf8)
{
    // The declared ISO-8859-1 encoding turns the single byte after Caf into its two-byte UTF-8
    // form in the written name.
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<datafile><game name=\"Caf\xE9\">"
                               "<rom name=\"c.adf\" crc=\"00000001\"/></game></datafile>\n";
    EXPECT_EQ(GameLinesWithoutPictures(dat::ImportDats({ { "latin1.dat", latin1 } }, {}, {}).database),
        Texts { "Caf\xC3\xA9=0000000105" });
}

TEST(ImportDatsTest, MalformedDatNamesTheFileTheLineAndTheReason)
{
    struct Case {
        const char* name;
        std::string xml;
        std::string message;
    };
    const Case cases[] = {
        { "unclosed element", "<?xml version=\"1.0\"?>\n<datafile>\n<game name=\"A\">\n</datafile>\n",
            "broken.dat: line 4: Start-end tags mismatch" },
        { "bad attribute", "<datafile>\n<game name=A>\n", "broken.dat: line 2: Error parsing" },
        { "not XML at all", "", "broken.dat: line 1: No document element found" },
        { "another XML file", "<svg/>", "broken.dat: line 1: no <datafile> element: not a Logiqx DAT file" },
        // A NUL would cut the name where it stands.
        { "a NUL in a name", "<datafile>\n<game name=\"Al&#0;pha\"><rom crc=\"00000001\"/></game>\n</datafile>\n",
            "broken.dat: line 2: the name \"Al&#0;pha\" holds a NUL character" },
        { "a NUL in hexadecimal", "<datafile>\n\n<game name=\"Al&#x00;pha\"><rom crc=\"00000001\"/></game></datafile>",
            "broken.dat: line 3: the name \"Al&#x00;pha\" holds a NUL character" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // good.dat comes first, so a broken second file still makes the import throw, and the
            // message must name that file.
            dat::ImportDats({ { "good.dat", DatXml({ { "A", "00000001" } }) }, { "broken.dat", c.xml } }, {}, {});
            ADD_FAILURE() << "no error";
        } catch (const dat::DatError& error) {
            EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message);
        }
    }
}

// A name the report prints may hold any byte but NUL; control bytes must not reach
// the terminal raw, where LF would forge a line and ESC would drive the terminal.
TEST(ImportDatsTest, TheReportPrintsNamesEscaped)
{
    // The first name holds LF followed by text shaped like a report line, the second ESC, a
    // backslash and 0x7F, and the third a tab and CR in a game whose rom has no crc.
    const std::string xml = "<datafile>"
                            "<game name=\"Evil&#10;Game skipped (no CRC): Fake\"><rom crc=\"00000001\"/></game>"
                            "<game name=\"Esc&#27;[31mRed\\&#127;\"><rom crc=\"00000002\"/></game>"
                            "<game name=\"Tab&#9;&#13;\"><rom/></game>"
                            "</datafile>";
    const dat::ImportResult result = dat::ImportDats({ { "t.dat", xml } }, {}, {});
    const std::string report = dat::ReportText(result.report, true);
    // Tab prints as \t, CR as \r, LF as \n, ESC as \x1B and 0x7F as \x7F, and a backslash is
    // doubled so escapes stay unambiguous.
    EXPECT_NE(report.find("Disk skipped (no CRC): Tab\\t\\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("): Evil\\nGame skipped (no CRC): Fake\n"), std::string::npos) << report;
    EXPECT_NE(report.find("): Esc\\x1B[31mRed\\\\\\x7F\n"), std::string::npos) << report;
}

// Games of one to four disks are always counted; larger ones when there are some.
TEST(ImportDatsTest, TheSummaryCountsGamesByDiskCount)
{
    // Cuts the single "Games written: " line out of the report, from its label up to the next
    // newline.
    const auto games_written = [](const std::vector<DatGame>& games) {
        const std::string report = dat::ReportText(Import(games).report, false);
        const std::size_t begin = report.find("Games written: ");
        return report.substr(begin, report.find('\n', begin) - begin);
    };
    EXPECT_EQ(
        games_written(TitleDisks("Two", 2, 0x200)), "Games written: 1 (1 disk: 0, 2 disks: 1, 3 disks: 0, 4 disks: 0)");
    // Six, ten and twenty disks appear only because such games exist, after the four counts always
    // shown; the total 4 counts games, not disks.
    EXPECT_EQ(games_written(TitleDisks("Two", 2, 0x200) + TitleDisks("Six", 6, 0x600) + TitleDisks("Ten", 10, 0x1000)
                  + TitleDisks("Twenty", 20, 0x2000)),
        "Games written: 4 (1 disk: 0, 2 disks: 1, 3 disks: 0, 4 disks: 0, 6 disks: 1, 10 disks: 1, 20 disks: 1)");
}

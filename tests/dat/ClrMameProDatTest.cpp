/*
 * Tests the text-form DAT reader and how dat::ImportDats uses it. It covers how games, roms and
 * CRCs are read from every form the text takes, and how the format is told from XML by its first
 * bytes. It checks that errors name the file, the line and the reason, and that the same entries
 * give the same database as the XML path. Helpers turn parsed games into comparable GameText
 * values and write DatXml's test games as text. The last tests import the real DAT files under
 * ZARVO_WHDLOAD_DIR and check archive naming and stable re-imports.
 */
#include "dat/ClrMameProDat.h"

#include "dat/DatDisks.h"
#include "dat/DatFile.h"
#include "dat/ImportDats.h"
#include "data/GameEntry.h"
#include "tests/dat/DatXml.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using dat::CrcField;
using dat::SkipReason;
using Texts = std::vector<std::string>;
using testing_support::GameLines;
using testing_support::GameLinesWithoutPictures;

namespace {

// Both paths are built at compile time by joining string literals to the ZARVO_WHDLOAD_DIR macro.
const std::string EXCERPT_DAT = ZARVO_WHDLOAD_DIR "/Commodore - Amiga - WHDLoad (libretro-database excerpt).dat";
const std::string WHOLE_DAT = ZARVO_WHDLOAD_DIR "/Commodore - Amiga - WHDLoad (libretro-database 2026-07-03).dat";

/// A game as a test states it: the name, each rom's CRC field as "valid:XXXXXXXX",
/// "missing" or "malformed", and whether it is an archive.
struct GameText {
    std::string name;
    Texts roms;
    bool archive = false;

    // Defaulted equality compares the name, every rom text in order and the archive flag, so a
    // difference in rom order also fails EXPECT_EQ.
    bool operator==(const GameText&) const = default;
};

// Lets gtest print a GameText when an expectation fails; Bare-Word, for example, prints as
// {"Bare-Word", valid:00000001 malformed missing}.
std::ostream& operator<<(std::ostream& out, const GameText& game)
{
    out << "{\"" << game.name << "\",";
    for (const std::string& rom : game.roms)
        out << " " << rom;
    return out << (game.archive ? ", archive}" : "}");
}

// Gives one rom text per DatCrc in DAT order and shows the value only for a Valid field, so the
// tests never depend on what value a missing or malformed field holds.
std::vector<GameText> GameTexts(const std::vector<dat::DatGame>& games)
{
    std::vector<GameText> texts;
    for (const dat::DatGame& game : games) {
        GameText& text = texts.emplace_back(GameText { game.name, {}, game.archive });
        for (const dat::DatCrc& crc : game.roms) {
            // Eight hex digits plus the terminating NUL; %08X pads with zeros and writes upper
            // case, so 0x0a0b0c0d becomes 0A0B0C0D and 3 becomes 00000003.
            char hex[9];
            std::snprintf(hex, sizeof hex, "%08X", crc.value);
            text.roms.push_back(crc.field == CrcField::Valid ? "valid:" + std::string(hex)
                    : crc.field == CrcField::Missing         ? "missing"
                                                             : "malformed");
        }
    }
    return texts;
}

/// The same games as testing_support::DatXml writes them, in clrmamepro's text format.
std::string ClrMameProText(const std::vector<testing_support::DatGame>& games, const std::string& dat_name)
{
    // A header block carries the DAT name, then each game gets one block whose rom is named after
    // the game plus .adf with size 901120, as DatXml writes it. Names go between quotes as they
    // stand, unescaped.
    std::string text = "clrmamepro (\n\tname \"" + dat_name + "\"\n)\n";
    for (const testing_support::DatGame& game : games) {
        text += "\ngame (\n\tname \"" + game.name + "\"\n\trom ( name \"" + game.name + ".adf\" size 901120";
        // An empty crc leaves the key out, just as DatXml leaves out the attribute.
        if (!game.crc.empty())
            text += " crc " + game.crc;
        text += " )\n)\n";
    }
    return text;
}

/// Every skipped game as "name: reason", sorted.
Texts SkippedGames(const dat::ImportReport& report)
{
    // Sorting makes the comparison independent of the order in which the import reports its skips.
    Texts texts;
    for (const dat::Skipped& skipped : report.skipped_games)
        texts.push_back(skipped.name + ": " + dat::SkipReasonText(skipped.reason));
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Formats one expected skip exactly as SkippedGames formats reported ones, so the two lists
// compare directly.
std::string Skip(const std::string& name, SkipReason reason)
{
    return name + ": " + dat::SkipReasonText(reason);
}

} // namespace

TEST(ClrMameProDatTest, ReadsTheGamesOfEveryFormOfTheText)
{
    // A byte order mark, CRLF line ends, comments, escapes, bare words, blocks the
    // import passes over, and a quoted text that a key follows without a blank.
    const std::string text
        = "\xEF\xBB\xBF// made by hand\r\n"
          "clrmamepro (\r\n\tname \"Amiga (AGA)\"\r\n\tdate 2026-07-03\r\n)\r\n"
          "emulator ( name \"not a game\" )\r\n"
          "game (\r\n"
          "\tname \"Say \\\"Hi\\\" C:\\\\Games \\n\"\r\n"
          "\tdescription \"Say\" year 1990 // a comment after a pair\r\n"
          "\trelease ( name x region EUR )\r\n"
          "\trom ( name \"say.lha\"size 12 crc 0a0b0c0d sha1 00 )\r\n"
          ")\r\n"
          "machine ( name Bare-Word rom ( name a.adf crc 00000001 ) rom ( name b.adf crc 12345 )\n"
          "  rom ( name c.adf ) disk ( name hd sha1 00 ) )\n"
          "resource ( name \"Kick\" rom ( name kick.rom crc ( value 00000002 ) ) )\n"
          "game ( description \"no name\" rom ( name \"Game.LZX\" crc 00000003 ) )\n"
          "game ( name \"Two archives\" rom ( name a.lha crc 00000004 ) rom ( name b.lha crc 00000005 ) )\n"
          "game ( name \"Empty\" )\n";
    const dat::DatFile file("hand.dat", text);
    // The name comes from the header block's name key, not from the file name passed in.
    EXPECT_EQ(file.Name(), "Amiga (AGA)");
    const std::vector<GameText> expected = {
        { "Say \"Hi\" C:\\Games \\n", { "valid:0A0B0C0D" }, true },
        { "Bare-Word", { "valid:00000001", "malformed", "missing" }, false },
        { "Kick", { "missing" }, false },
        { "", { "valid:00000003" }, true },
        { "Two archives", { "valid:00000004", "valid:00000005" }, false },
        { "Empty", {}, false },
    };
    // Whole-vector comparison also checks that games come out in the order the text lists them.
    EXPECT_EQ(GameTexts(file.Games()), expected);
}

TEST(ClrMameProDatTest, TellsTheFormatFromTheFirstCharacters)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool clrmamepro;
    };
    // Leading byte order marks, blanks and // comments are passed over. Text starting with "<", or
    // in UTF-16, is not the text form, and neither is empty input, a lone comment or a digit-led
    // word. A block name such as clrmamepro or game followed by "(" is.
    const Case cases[] = {
        { "XML", "<?xml version=\"1.0\"?><datafile/>", false },
        { "XML after blanks and a byte order mark", "\xEF\xBB\xBF\n  <datafile/>", false },
        { "XML in UTF-16", std::string("\xFF\xFE<\0d\0", 6), false },
        { "header block", "clrmamepro (\n)", true },
        { "game block after a byte order mark, blanks and a comment", "\xEF\xBB\xBF\r\n// x\n\tgame ( )", true },
        { "empty", "", false },
        { "only a comment", "// x", false },
        { "a digit", "1 ( )", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dat::IsClrMameProText(c.bytes), c.clrmamepro);
    }
}

TEST(ClrMameProDatTest, MalformedDatNamesTheFileTheLineAndTheReason)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    std::string deep = "game (\n";
    for (int i = 0; i < 20; ++i)
        deep += "a (\n";
    const Case cases[] = {
        { "quoted text left open", "game (\n\tname \"Alpha\n\trom ( crc 00000001 )\n)\n",
            "broken.dat: line 2: a quoted text is not closed before the end of its line" },
        { "block left open", "clrmamepro ( )\n\ngame (\n\tname \"Alpha\"\n",
            "broken.dat: line 3: the block \"game\" is not closed" },
        { "a nested block left open", "game (\n\tname A\n\trom ( crc 00000001\n)\n",
            "broken.dat: line 1: the block \"game\" is not closed" },
        { "a \")\" that closes nothing", "game ( name A )\n)\n",
            "broken.dat: line 2: expected a block such as game ( ... ), found \")\"" },
        { "a key without a value", "game (\n\tname\n)\n", "broken.dat: line 2: the key \"name\" has no value" },
        { "a text where a key belongs", "game (\n\tname A \"B\"\n)\n",
            "broken.dat: line 2: expected a key in the block \"game\", found the quoted text \"B\"" },
        { "a block where a key belongs", "game ( name A\n( crc 1 ) )",
            "broken.dat: line 2: expected a key in the block \"game\", found \"(\"" },
        { "a block name without \"(\"", "clrmamepro (\n)\ngame\nname A",
            "broken.dat: line 4: expected \"(\" after \"game\"" },
        { "a NUL byte", std::string("game (\n\tname \"A\0B\"\n)\n", 19),
            "broken.dat: line 2: a NUL byte, which a DAT in text form does not hold" },
        { "blocks nested too deep", deep, "broken.dat: line 17: blocks nest deeper than 16" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // good.dat comes first and is well formed, so the error must come from broken.dat and name
        // it. Only the start of the message is compared, so anything the error appends after it is
        // not checked.
        try {
            dat::ImportDats(
                { { "good.dat", "game ( name A rom ( crc 00000001 ) )" }, { "broken.dat", c.text } }, {}, {});
            // Reached only when ImportDats returns instead of throwing DatError.
            ADD_FAILURE() << "no error";
        } catch (const dat::DatError& error) {
            EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message);
        }
    }
}

// The reader only replaces the XML parser: sets, flags, skips and names come out the same.
TEST(ClrMameProDatTest, TheSameEntriesGiveTheSameFileInEitherFormat)
{
    const std::vector<testing_support::DatGame> games = {
        { "Two (1990)(Disk 1 of 2)", "abcdef01" },
        { "Two (1990)(Disk 2 of 2)", "00000002" },
        { "Half (Disk 1 of 2)", "00000003" },
        { "Lone (AGA)", "00000004" },
        { "lower first", "00000005" },
        { "Same", "00000006" },
        { "same", "00000007" },
        { "No CRC", "" },
        { "Bad CRC", "xyz" },
        { "'Quote", "00000008" },
    };
    // Each const char* is copied into a string; the second name carries (AGA), so a header with a
    // machine flag is compared as well.
    for (const std::string dat_name : { "Test DAT", "Test DAT (AGA)" }) {
        SCOPED_TRACE(dat_name);
        const dat::ImportResult xml
            = dat::ImportDats({ { "t.dat", testing_support::DatXml(games, dat_name) } }, {}, {});
        const dat::ImportResult text = dat::ImportDats({ { "t.dat", ClrMameProText(games, dat_name) } }, {}, {});
        // The database text, the disk count and the sorted skips must match exactly between the
        // XML path and the text path.
        EXPECT_EQ(text.database, xml.database);
        EXPECT_EQ(text.report.disks_read, xml.report.disks_read);
        EXPECT_EQ(SkippedGames(text.report), SkippedGames(xml.report));
        // The two skipped disks are No CRC, which has no crc at all, and Bad CRC, whose xyz is not
        // eight hex digits.
        EXPECT_EQ(text.report.skipped_disks.size(), 2u);
    }
}

// A rom's name, size and digests reach the report's fixdat from this format too.
TEST(ClrMameProDatTest, KeepsWhatARomSaysOfItsFile)
{
    // Alpha's md5 is expected in lower case although the DAT writes part of it in upper case. Beta
    // shows that a size holding a non-digit is read as absent, and an md5 of the wrong length is
    // left empty.
    const dat::ClrMameProDat dat = dat::ReadClrMameProDat("w.dat",
        "game ( name \"Alpha\" rom ( name \"Alpha_v1.0.lha\" size 123456 crc 0000aa01 "
        "md5 0123456789ABCDEF0123456789abcdef sha1 0123456789abcdef0123456789abcdef01234567 ) )\n"
        "game ( name \"Beta\" rom ( name \"Beta.lha\" size 12x crc 0000aa02 md5 0123 ) )\n");
    ASSERT_EQ(dat.games.size(), 2u);
    // at() throws std::out_of_range when no rom was read, so a missing rom becomes a test error
    // rather than undefined behaviour.
    const dat::DatCrc& alpha = dat.games[0].roms.at(0);
    EXPECT_EQ(alpha.rom_name, "Alpha_v1.0.lha");
    EXPECT_EQ(alpha.size, std::optional<std::uint64_t>(123456));
    EXPECT_EQ(alpha.md5, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(alpha.sha1, "0123456789abcdef0123456789abcdef01234567");
    const dat::DatCrc& beta = dat.games[1].roms.at(0);
    EXPECT_EQ(beta.size, std::nullopt);
    EXPECT_EQ(beta.md5, "");
}

// A WHDLoad archive holds the whole installed game: one "disk" of configuration 50
// whatever the name says or --config asks, in either format.
TEST(ClrMameProDatTest, AnArchiveIsAGameOfItsOwnOnTheWhdloadConfiguration)
{
    const std::string text = "clrmamepro ( name \"Packs\" )\n"
                             "game ( name \"Arc (Disk 1 of 2)\" rom ( name \"Arc1.lha\" crc 00000001 ) )\n"
                             "game ( name \"Lzx\" rom ( name \"LZX.LZX\" crc 00000002 ) )\n"
                             "game ( name \"Image (Disk 1 of 2)\" rom ( name \"i1.adf\" crc 00000003 ) )\n"
                             "game ( name \"Image (Disk 2 of 2)\" rom ( name \"i2.adf\" crc 00000004 ) )\n"
                             "game ( name \"Floppy\" rom ( name \"f.adf\" crc 00000005 ) )\n";
    const std::string xml = "<datafile><header><name>Packs</name></header>"
                            "<game name=\"Arc (Disk 1 of 2)\"><rom name=\"Arc1.lha\" crc=\"00000001\"/></game>"
                            "<game name=\"Lzx\"><rom name=\"LZX.LZX\" crc=\"00000002\"/></game>"
                            "<game name=\"Image (Disk 1 of 2)\"><rom name=\"i1.adf\" crc=\"00000003\"/></game>"
                            "<game name=\"Image (Disk 2 of 2)\"><rom name=\"i2.adf\" crc=\"00000004\"/></game>"
                            "<game name=\"Floppy\"><rom name=\"f.adf\" crc=\"00000005\"/></game></datafile>";
    // The same five games go through both readers, so the result must not depend on the format.
    for (const std::string& bytes : { text, xml }) {
        // Asking for configuration 01 shows that floppy images take the chosen configuration while
        // archives keep 50.
        dat::ImportOptions options;
        options.config = "01";
        const dat::ImportResult result = dat::ImportDats({ { "packs.dat", bytes } }, {}, options);
        const Texts lines = GameLinesWithoutPictures(result.database);
        EXPECT_EQ(SkippedGames(result.report), Texts {});
        // Each value is the CRC and a two-digit configuration, plus a two-digit disk count per
        // disk for a set. Floppy is 00000005 then 01. Image joins 00000003 01 02 and 00000004 01
        // 02 under its title without the disk part. Arc1.lha and LZX.LZX get 50 and keep their DAT
        // names, disk part included.
        EXPECT_EQ(lines,
            (Texts { "Arc (Disk 1 of 2)=0000000150", "Floppy=0000000501", "Image=000000030102000000040102",
                "Lzx=0000000250" }));
    }
}

TEST(ClrMameProDatTest, ImportsTheVendoredWhdloadExcerpt)
{
    const dat::ImportResult result
        = dat::ImportDats({ { "whdload.dat", testing_support::ReadFile(EXCERPT_DAT) } }, {}, {});
    const dat::ImportReport& report = result.report;
    // 45 archives read give 40 written one-disk games plus the 5 skipped games listed below; no
    // disk is dropped for its CRC.
    EXPECT_EQ(report.disks_read, 45);
    EXPECT_EQ(report.games_written, (std::array<int, data::MAX_DISKS> { 40, 0, 0, 0 }));
    EXPECT_TRUE(report.skipped_disks.empty());
    EXPECT_EQ(SkippedGames(report),
        (Texts {
            Skip(" Pursuit - A New Beginning (Germany)", SkipReason::BadFirstCharacter),
            Skip("'Allo 'Allo - Cartoon Fun! (Europe)", SkipReason::BadFirstCharacter),
            Skip("'Nam 1965-1975 (Europe)", SkipReason::BadFirstCharacter),
            Skip("It Came From The Desert II - Antheads\t(Europe)", SkipReason::ForbiddenCharacter),
            Skip("\xC2\xBF"
                 "D\xC3\xB3nde est\xC3\xA1 Carmen Sandiego? \xC2\xA1"
                 "B\xC3\xBAscala por todo el Mundo! (Spain)",
                SkipReason::BadFirstCharacter),
        }));

    // Every game is one archive on configuration 50, its CRC the archive file's, in
    // upper case where the DAT writes lower case, its name in the DAT's UTF-8.
    std::map<std::string, std::string> entries;
    // Each game line is split at the first "=" into name and entry. entry.substr(0, 10) keeps the
    // 8 CRC digits and the 2 configuration digits, for example 466B3313 followed by 50.
    for (const std::string& line : GameLines(result.database)) {
        const std::size_t equals = line.find('=');
        const std::string entry = line.substr(equals + 1);
        EXPECT_EQ(data::DiskCount(entry), 1) << line;
        EXPECT_EQ(data::ConfigNumber(entry), "50") << line;
        entries[line.substr(0, equals)] = entry.substr(0, 10);
    }
    EXPECT_EQ(entries.size(), 40u);
    EXPECT_EQ(entries["Action Service (Europe)"], "466B331350");
    EXPECT_EQ(entries["Calephar (Europe) (Files) (Proto)"], "15B4349350");
    EXPECT_EQ(entries["Down at the Trolls (Europe)"], "001A196F50");
    EXPECT_EQ(entries["Flight Simulator II & Scenery Disk 7 (Europe)"], "506CCF0D50");
    EXPECT_EQ(entries["R\xC3\xBCsselsheim (Germany) (AGA)"], "48C42B8450");
    // Two installs of one game in the packs are told apart by their archives.
    EXPECT_TRUE(entries.count("Oh No! More Lemmings (Europe) (MoreLemmings_v1.0)")) << result.database;
    EXPECT_TRUE(entries.count("Oh No! More Lemmings (Europe) (OhNoMoreLemmings_v1.2_0697)")) << result.database;

    // The report knows every archive with a valid CRC, and the game it forms or why none.
    const std::vector<dat::KnownDisk> known
        = dat::KnownDisksOf(dat::DatFile("whdload.dat", testing_support::ReadFile(EXCERPT_DAT)));
    // All 45 archives are known, each with a set named after itself and no reason for lacking one,
    // even the 5 whose games were skipped.
    EXPECT_EQ(known.size(), 45u);
    EXPECT_TRUE(std::all_of(known.begin(), known.end(),
        [](const dat::KnownDisk& disk) { return disk.set_name == disk.name && disk.no_set_reason.empty(); }));
}

// The whole real DAT imports, every game it skips named with its reason.
TEST(ClrMameProDatTest, ImportsTheWholeWhdloadDat)
{
    const dat::ImportResult result
        = dat::ImportDats({ { "whdload.dat", testing_support::ReadFile(WHOLE_DAT) } }, {}, {});
    const dat::ImportReport& report = result.report;
    // 4116 archives read against 4111 games written and 5 skipped accounts for every archive as a
    // one-disk game.
    EXPECT_EQ(report.disks_read, 4116);
    EXPECT_EQ(report.games_written, (std::array<int, data::MAX_DISKS> { 4111, 0, 0, 0 }));
    EXPECT_TRUE(report.skipped_disks.empty());
    // Counts skipped games per SkipReason by the enum's underlying value, which must stay below
    // SKIP_REASON_COUNT.
    std::array<int, dat::SKIP_REASON_COUNT> skipped {};
    for (const dat::Skipped& game : report.skipped_games)
        ++skipped[static_cast<std::size_t>(game.reason)];
    EXPECT_EQ(skipped[static_cast<std::size_t>(SkipReason::BadFirstCharacter)], 4);
    EXPECT_EQ(skipped[static_cast<std::size_t>(SkipReason::ForbiddenCharacter)], 1);
    EXPECT_EQ(report.skipped_games.size(), 5u);
    int on_50 = 0;
    for (const std::string& line : GameLines(result.database))
        on_50 += data::ConfigNumber(line.substr(line.find('=') + 1)) == "50";
    EXPECT_EQ(on_50, 4111);
}

// Archives of one name are told apart by their file names, as long as that gives
// names the database can hold and tell apart; other games keep their names.
TEST(ClrMameProDatTest, ArchivesOfOneNameAreNamedByTheirArchives)
{
    const std::string text = "clrmamepro ( name \"Packs\" )\n"
                             "game ( name \"Twin\" rom ( name \"Twin_v1.0.lha\" crc 00000001 ) )\n"
                             "game ( name \"TWIN\" rom ( name \"dir/TwinDeluxe.LZX\" crc 00000002 ) )\n"
                             "game ( name \"Solo\" rom ( name \"Solo.lha\" crc 00000003 ) )\n"
                             "game ( name \"Bad\" rom ( name \"Bad=1.lha\" crc 00000004 ) )\n"
                             "game ( name \"Bad\" rom ( name \"Bad2.lha\" crc 00000005 ) )\n"
                             "game ( name \"Same\" rom ( name \"Same.lha\" crc 00000006 ) )\n"
                             "game ( name \"Same\" rom ( name \"a/Same.lha\" crc 00000007 ) )\n"
                             "game ( name \"Floppy\" rom ( name \"Floppy.adf\" crc 00000008 ) )\n"
                             "game ( name \"Floppy\" rom ( name \"Floppy.lha\" crc 00000009 ) )\n";
    const dat::ImportResult result = dat::ImportDats({ { "packs.dat", text } }, {}, {});
    const Texts lines = GameLinesWithoutPictures(result.database);
    // Names that meet in case only take their archive's base name, with directory and extension
    // dropped. Twin_v1.0.lha gives Twin (Twin_v1.0), and dir/TwinDeluxe.LZX gives TWIN
    // (TwinDeluxe). Bad=1.lha would put "=" in a name, so that game keeps Bad and only Bad2.lha
    // names its twin. The lines come sorted without regard to case.
    EXPECT_EQ(lines,
        (Texts { "Bad=0000000450", "Bad (Bad2)=0000000550", "Solo=0000000350", "Twin (Twin_v1.0)=0000000150",
            "TWIN (TwinDeluxe)=0000000250" }));
    // Same.lha and a/Same.lha share the base name Same, and Floppy.adf is no archive, so neither
    // pair can be told apart and all four games are skipped.
    EXPECT_EQ(SkippedGames(result.report),
        (Texts { Skip("Floppy", SkipReason::NameCollision), Skip("Floppy", SkipReason::NameCollision),
            Skip("Same", SkipReason::NameCollision), Skip("Same", SkipReason::NameCollision) }));

    // Imported again, the file stays as it is.
    const dat::ImportResult again
        = dat::ImportDats({ { "packs.dat", text } }, testing_support::StoreLines(result.database), {});
    EXPECT_EQ(again.database, result.database);
    // All five written games are found again and counted as already in the file.
    EXPECT_EQ(again.report.already_in_file, 5);

    // A floppy game of the bare name and the same CRC as an archive is written; the
    // archive, named apart, meets a game of that longer name and both are left out.
    // Imported again, the same archive is named apart once more: nothing changes.
    const std::string floppy = "clrmamepro ( name \"Packs\" )\n"
                               "game ( name \"Twin\" rom ( name \"Twin.adf\" crc 00000001 ) )\n"
                               "game ( name \"Twin\" rom ( name \"Twin_v1.0.lha\" crc 00000001 ) )\n"
                               "game ( name \"TWIN\" rom ( name \"TwinDeluxe.lzx\" crc 00000002 ) )\n"
                               "game ( name \"Twin (Twin_v1.0)\" rom ( name \"Other.lha\" crc 00000003 ) )\n";
    const dat::ImportResult first = dat::ImportDats({ { "floppy.dat", floppy } }, {}, {});
    const Texts first_lines = GameLinesWithoutPictures(first.database);
    // Twin=0000000105 is CRC 00000001 on the default configuration 05 with no count, as a one-disk
    // floppy game; the Other.lha game is one of the two left out.
    EXPECT_EQ(first_lines, (Texts { "Twin=0000000105", "TWIN (TwinDeluxe)=0000000250" }));
    const dat::ImportResult second
        = dat::ImportDats({ { "floppy.dat", floppy } }, testing_support::StoreLines(first.database), {});
    EXPECT_EQ(second.database, first.database);
}

/*
 * Checks MatchDiskCrc, which looks for a CRC text in the lines of a game database and reports each
 * matching game through a recorder callback. It also checks that the CrcIndex form gives the same
 * records as the plain vector of lines. The first test runs hand-made lines through both forms and
 * compares the records and the disk number string each call leaves behind. The second builds the
 * index over a full TOSEC database and compares the two forms text by text, carrying the disk
 * number from one call to the next as a scan does.
 */
#include "scanner/MatchDiskCrc.h"

#include "bench/TosecDatabase.h"
#include "data/CrcText.h"
#include "data/GameEntry.h"
#include "data/IniStore.h"
#include "data/SectionLetter.h"
#include "platform/linux/PosixFileSystem.h"
#include "scanner/Crc32.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

namespace {

using Record = std::tuple<std::string, std::string, std::string>; // section, key, location
using Records = std::vector<Record>;

// Hand-made database lines for the table test. Some lines sit under a section that differs from
// their name's first letter ("Second Alpha" under [A]), and "Both" holds the same CRC twice. "Odd"
// has a value too short to count, and one name contains a CRC text that also stands in another
// line's value.
const std::vector<std::string> BOXCRC = {
    "[#]",
    "1943=1943AAAA0100001",
    "[A]",
    "Alpha=A1A1A1A10100002",
    "aardvark=AA00AA000100003",
    "Atlas=A71A50010003A71A50020003A71A5003000300004",
    "Both=B0B0B0B00102B0B0B0B0010200005",
    "Five=F1F1F1F10005F2F2F2F20005F3F3F3F30005F4F4F4F40005F5F5F5F5000500006",
    "Odd=0DD0DD010102",
    "Oddity=0DDDDDD20102ABCDEF01010200007",
    "Broken=YYYYYYYY0102000007X",
    "Twenty="
    "C0DE00010120C0DE00020120C0DE00030120C0DE00040120C0DE00050120C0DE00060120C0DE00070120C0DE00080120C0DE00090120C0DE00"
    "100120C0DE00110120C0DE00120120C0DE00130120C0DE00140120C0DE00150120C0DE00160120C0DE00170120C0DE00180120C0DE00190120"
    "C0DE0020012000011",
    "TooMany="
    "D0DE00010121D0DE00020121D0DE00030121D0DE00040121D0DE00050121D0DE00060121D0DE00070121D0DE00080121D0DE00090121D0DE00"
    "100121D0DE00110121D0DE00120121D0DE00130121D0DE00140121D0DE00150121D0DE00160121D0DE00170121D0DE00180121D0DE00190121"
    "D0DE00200121D0DE0021012100012",
    "Also 0DDDDDD2 in my name=0DDDDDD20100008",
    "Second Alpha=A1A1A1A10100009",
    "",
    "[!]",
    "!Bang=BA0BA0BA0100010",
    "",
    "[ROMS]",
    "ROMS=10",
};

// Runs one match against BOXCRC and collects what the recorder receives, in call order.
// `disk_number` is passed through, so a case can check both the value it starts with and the value
// the call leaves. With `indexed` the index is rebuilt on each call, so every case gets a fresh
// one.
Records Match(const std::string& crc_text, std::string& disk_number, bool indexed)
{
    Records records;
    const scanner::DiskRecorder record
        = [&records](const std::string& section, const std::string& key, const std::string& location) {
              records.emplace_back(section, key, location);
          };
    if (indexed) {
        const scanner::CrcIndex index(BOXCRC);
        scanner::MatchDiskCrc(index, crc_text, "/g/disk.adf", disk_number, record);
    } else {
        scanner::MatchDiskCrc(BOXCRC, crc_text, "/g/disk.adf", disk_number, record);
    }
    return records;
}

} // namespace

TEST(MatchDiskCrcTest, RecordsEveryLineThatHoldsTheText)
{
    struct Case {
        const char* name;
        std::string crc_text;
        std::string disk_number_before;
        Records records;
        std::string disk_number_after;
    };
    const std::string at = "/g/disk.adf";
    // The section in each record comes from the key's first character, not from the INI header the
    // line sits under: "Second Alpha" is listed below [A] yet recorded as "S", "aardvark" keeps a
    // lower-case "a", and a digit gives "#". For a game of several disks, the key gets the disk
    // number appended and `disk_number` is overwritten with it ("2" before, "3" after for Atlas's
    // third disk). With no match or a one-disk game, the value passed in stays, as "no line" keeps
    // "4".
    const Case cases[] = {
        { "digit first: section #", "1943AAAA", "", { { "#", "1943", at } }, "" },
        { "two lines hold it", "A1A1A1A1", "", { { "A", "Alpha", at }, { "S", "Second Alpha", at } }, "" },
        { "lower-case first: own section", "AA00AA00", "", { { "a", "aardvark", at } }, "" },
        { "punctuation first", "BA0BA0BA", "", { { "!", "!Bang", at } }, "" },
        { "disk 1 of 3", "A71A5001", "", { { "A", "Atlas1", at } }, "1" },
        { "disk 3 of 3", "A71A5003", "2", { { "A", "Atlas3", at } }, "3" },
        { "identical disks: only disk 1", "B0B0B0B0", "", { { "B", "Both1", at } }, "1" },
        { "disk 2 of 5", "F2F2F2F2", "3", { { "F", "Five2", at } }, "2" },
        { "disk 1 of 20, beyond 100 characters", "C0DE0001", "", { { "T", "Twenty1", at } }, "1" },
        { "disk 12 of 20", "C0DE0012", "", { { "T", "Twenty12", at } }, "12" },
        { "disk 20 of 20", "C0DE0020", "", { { "T", "Twenty20", at } }, "20" },
        { "disk count field 21", "D0DE0021", "3", {}, "3" },
        { "shorter than 15", "0DD0DD01", "", {}, "" },
        { "length outside the table", "YYYYYYYY", "2", {}, "2" },
        // In "Oddity" the text stands in a disk record, in the next line first in the name.
        { "first occurrence only, also in a name", "0DDDDDD2", "", { { "O", "Oddity1", at } }, "1" },
        { "no line", "12345678", "4", {}, "4" },
        { "lower-case digits never match", "a1a1a1a1", "", {}, "" },
    };
    for (const Case& c : cases) {
        // Each case runs on the linear form and on the indexed form with the same starting disk
        // number, so a difference between the two fails a trace named after its form.
        for (const bool indexed : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (indexed ? " (index)" : " (linear)"));
            std::string disk_number = c.disk_number_before;
            EXPECT_EQ(Match(c.crc_text, disk_number, indexed), c.records);
            EXPECT_EQ(disk_number, c.disk_number_after);
        }
    }
}

TEST(MatchDiskCrcTest, IndexGivesTheLinearRecordsOnTheTosecDatabase)
{
    testing_support::TempFolder folder;
    std::vector<bench::DatabaseGame> games
        = bench::ReadTosecGames(std::string(ZARVO_TOSEC_DIR) + "/" + bench::TOSEC_DAT_FILE);
    // A floor on the game count makes sure a real database was read, not an empty or cut file.
    ASSERT_GT(games.size(), 5000u);
    // Names that hold other games' CRC texts, as a careless database might.
    games.push_back({ "Copy " + games[10].crcs[0] + " of " + games[20].crcs[0], { "0123ABCD" } });
    // This name is game 30's CRC text written twice, with that same text as its CRC. The text
    // therefore stands twice in this line's name, once in its value, and again in game 30's own
    // line.
    games.push_back({ games[30].crcs[0] + games[30].crcs[0], { games[30].crcs[0] } });
    testing_support::WriteFile(folder.Path() + "zarvo.dat", bench::GameDatabaseText(games));
    std::vector<std::string> boxcrc;
    platform::linux_desktop::PosixFileSystem files;
    // The lines are read back through IniStore, so both forms search the lines the program itself
    // would load.
    data::IniStore(files, folder.Path() + "zarvo.dat").ListAllLines(boxcrc);
    const scanner::CrcIndex index(boxcrc);

    // The CRC texts of the database, hexadecimal windows anywhere in lines, random
    // texts and some that are no CRC text at all.
    std::vector<std::string> texts = { "", "ROMS", "[A]", "=", "0000000", "000000000" };
    // Every CRC of each game of more than one disk, and those of every tenth game.
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (games[i].crcs.size() > 1 || i % 10 == 0)
            texts.insert(texts.end(), games[i].crcs.begin(), games[i].crcs.end());
    }
    // Every 8-character window of every 500th line, so searched texts also start inside names,
    // across '=' signs and in the trailing numbers, not only at CRC boundaries.
    for (std::size_t line = 0; line < boxcrc.size(); line += 500) {
        for (std::size_t i = 0; i + 8 <= boxcrc[line].size(); ++i)
            texts.push_back(boxcrc[line].substr(i, 8));
    }
    texts.push_back(games[10].crcs[0]);
    texts.push_back(games[30].crcs[0]);
    // A fixed seed keeps the 300 random texts the same on every run.
    std::mt19937 random(4);
    for (int i = 0; i < 300; ++i)
        texts.push_back(data::CrcText(static_cast<uint32_t>(random())));

    Records linear;
    Records indexed;
    // The disk numbers are never reset between texts, as in a scan. Each record carries the disk
    // number current when the recorder is called, so a form that leaves the number differently
    // also shows up in later records.
    std::string linear_disk;
    std::string indexed_disk;
    for (const std::string& text : texts) {
        // For every text, Find on the index must give exactly what the linear search gives,
        // including the empty string and texts that are not eight hexadecimal digits.
        ASSERT_EQ(index.Find(text), scanner::FindCrcTextLinear(boxcrc, text)) << text;
        scanner::MatchDiskCrc(boxcrc, text, text + ".adf", linear_disk,
            [&](const std::string& s, const std::string& k, const std::string& l) {
                linear.emplace_back(s, k, l + "#" + linear_disk);
            });
        scanner::MatchDiskCrc(index, text, text + ".adf", indexed_disk,
            [&](const std::string& s, const std::string& k, const std::string& l) {
                indexed.emplace_back(s, k, l + "#" + indexed_disk);
            });
    }
    EXPECT_EQ(indexed, linear);
    // A three-disk game's third CRC must have been recorded under its key with "3" appended, and
    // with the disk number already "3" when the recorder ran. This makes sure the comparison above
    // covered matches on later disks.
    const auto multi_disk = std::find_if(games.begin(), games.end(), [](const auto& g) { return g.crcs.size() == 3; });
    ASSERT_NE(multi_disk, games.end());
    const Record third_disk { data::SectionLetter(multi_disk->name), multi_disk->name + "3",
        multi_disk->crcs[2] + ".adf#3" };
    EXPECT_NE(std::find(linear.begin(), linear.end(), third_disk), linear.end());
}

/*
 * Checks the text layout of a game entry in the database. One disk takes 15 characters: an 8-digit
 * CRC, a 2-character configuration number and a 5-character picture id. Each disk of a larger set
 * takes a 12-character record (CRC, configuration, two-digit disk count), followed by one
 * 5-character picture id. DiskCount infers the disk count from the length alone, and the other
 * readers take fixed positions. DiskOfRemainder recovers a disk's number from its count field and
 * the characters left from its CRC onward. MakeGameEntry builds entries that the readers must
 * parse back.
 */
#include "data/GameEntry.h"

#include "data/CrcText.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace data;

TEST(GameEntryTest, FieldsComeFromTheEntryLayout)
{
    struct Case {
        const char* name;
        std::string entry;
        int disks;
        std::string config;
        std::string picture;
    };
    // Worked lengths: two disks give 2 * 12 + 5 = 29 characters and twenty give 245. 54 lies
    // between two layouts, so it gives 0 disks. 17 is 12 + 5, but one disk takes 15, so 17 also
    // gives 0. The configuration is read from positions 8 and 9 even when no disk count fits. The
    // picture is the last five characters, or fewer in a shorter entry, as the one-character "0"
    // shows.
    const Case cases[] = {
        { "single", "0123ABCD0100042", 1, "01", "00042" },
        { "two disks", "0123ABCD010289EF4567010200042", 2, "01", "00042" },
        { "three disks", "00000001000300000002000300000003000300007", 3, "00", "00007" },
        { "four disks", std::string(48, '1') + "12345", 4, "11", "12345" },
        { "five disks", std::string(60, '1') + "12345", 5, "11", "12345" },
        { "twenty disks", std::string(240, '1') + "12345", 20, "11", "12345" },
        { "twenty-one disks", std::string(252, '1') + "12345", 0, "11", "12345" },
        { "between two layouts", std::string(54, '1'), 0, "11", "11111" },
        { "one record", std::string(17, '1'), 0, "11", "11111" },
        { "trailing blank", "0123ABCD0100042 ", 0, "01", "0042 " },
        { "missing game", "0", 0, "", "0" },
        { "nine characters", "0123ABCD0", 0, "0", "ABCD0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DiskCount(c.entry), c.disks);
        EXPECT_EQ(ConfigNumber(c.entry), c.config);
        EXPECT_EQ(PictureId(c.entry), c.picture);
    }
}

TEST(GameEntryTest, MadeEntriesFollowTheLayoutFromOneToTwentyDisks)
{
    EXPECT_EQ(MakeGameEntry({ 0x0123ABCDu }, "01", "00042"), "0123ABCD0100042");
    EXPECT_EQ(MakeGameEntry({ 0x0123ABCDu, 0x89EF4567u }, "01", "00042"), "0123ABCD010289EF4567010200042");
    // Every disk count the layout allows is built with distinct CRCs and then read back field by
    // field.
    for (int disks = 1; disks <= MAX_DISKS; ++disks) {
        SCOPED_TRACE(disks);
        std::vector<std::uint32_t> crcs;
        for (int disk = 1; disk <= disks; ++disk)
            crcs.push_back(0xA0000000u + static_cast<std::uint32_t>(disk));
        const std::string entry = MakeGameEntry(crcs, "05", "P0001");
        EXPECT_EQ(entry.size(), EntryLength(disks));
        EXPECT_EQ(DiskCount(entry), disks);
        EXPECT_EQ(ConfigNumber(entry), "05");
        EXPECT_EQ(PictureId(entry), "P0001");
        for (int disk = 1; disk <= disks; ++disk) {
            EXPECT_EQ(DiskCrc(entry, disk), crcs[static_cast<std::size_t>(disk - 1)]);
            // The scan finds the CRC and reads the disk back from what follows it.
            const std::size_t at = entry.find(CrcText(crcs[static_cast<std::size_t>(disk - 1)]));
            // For disk k of n, the CRC starts at 12 * (k - 1), so the remainder is 12 * (n - k) +
            // 17. For example, disk 2 of 2 sits at 12, and 29 - 12 = 17 with field "02" gives 2. A
            // single-disk entry has no count field after its CRC, so the two characters read there
            // belong to the picture id and give 0.
            EXPECT_EQ(
                DiskOfRemainder(std::string_view(entry).substr(at + 10, 2), entry.size() - at), disks == 1 ? 0 : disk);
        }
    }
    // Counts outside 1 to 20 have no layout, so the length is 0.
    EXPECT_EQ(EntryLength(0), 0u);
    EXPECT_EQ(EntryLength(21), 0u);
}

TEST(GameEntryTest, DiskOfRemainderAcceptsOnlyValidLayouts)
{
    // Today's table for two to four disks, and nothing beside it.
    const std::pair<std::string, std::vector<std::size_t>> valid[] = { { "02", { 29, 17 } }, { "03", { 41, 29, 17 } },
        { "04", { 53, 41, 29, 17 } }, { "05", { 65, 53, 41, 29, 17 } } };
    // Every length from 0 to 300 is tried. Only the listed remainders give a disk, numbered by
    // their place in the list, so the longest remainder is disk 1.
    for (const auto& [field, lengths] : valid) {
        for (std::size_t length = 0; length <= 300; ++length) {
            SCOPED_TRACE(field + " / " + std::to_string(length));
            const auto place = std::find(lengths.begin(), lengths.end(), length);
            EXPECT_EQ(DiskOfRemainder(field, length), place == lengths.end() ? 0 : place - lengths.begin() + 1);
        }
    }
    // With 20 disks, 245 = 12 * 19 + 17 is disk 1 and 17 is disk 20. With 11 disks, 29 = 12 * 1 +
    // 17 is disk 10.
    EXPECT_EQ(DiskOfRemainder("20", 245), 1);
    EXPECT_EQ(DiskOfRemainder("20", 17), 20);
    EXPECT_EQ(DiskOfRemainder("11", 29), 10);
    // A field gives a disk only as two decimal digits from 02 to 20. A sign, a blank, a single
    // digit, a letter, or 00, 01, 21 or 99 give 0.
    for (const char* field : { "00", "01", "21", "99", "2", "+2", " 2", "0A", "" })
        EXPECT_EQ(DiskOfRemainder(field, 17), 0) << field;
}

TEST(GameEntryTest, DiskCrcReadsTheCrcFieldOfEachDisk)
{
    const std::string two = "0123ABCD010289EF4567010200042";
    struct Case {
        const char* name;
        std::string entry;
        int disk;
        std::optional<uint32_t> crc;
    };
    // The CRC is read only for a disk within the count given by the entry's length. Lower-case or
    // non-hexadecimal digits in the field give no value.
    const Case cases[] = {
        { "single disk", "0123ABCD0100042", 1, 0x0123ABCDu },
        { "first of two", two, 1, 0x0123ABCDu },
        { "second of two", two, 2, 0x89EF4567u },
        { "beyond the disk count", two, 3, std::nullopt },
        { "no valid entry", "0", 1, std::nullopt },
        { "lower-case digits never match a disk", "0123abcd0100042", 1, std::nullopt },
        { "not hexadecimal", "0123ABCG0100042", 1, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DiskCrc(c.entry, c.disk), c.crc);
    }
}

TEST(GameEntryTest, KeysAndArchiveReferences)
{
    // The key is the name followed by the disk number in decimal, with no padding.
    EXPECT_EQ(DiskKey("Example", 2), "Example2");
    EXPECT_EQ(DiskKey("Example", 12), "Example12");
    // The count field is two digits only for 2 to 20 disks. One disk, or more than twenty, gives
    // an empty field.
    EXPECT_EQ(DiskCountField(2), "02");
    EXPECT_EQ(DiskCountField(20), "20");
    EXPECT_EQ(DiskCountField(1), "");
    EXPECT_EQ(DiskCountField(21), "");

    // An archive reference splits at the first '*': the entry name comes before it and the archive
    // path after it. A '*' later in the path stays in the path, as in "a*b.zip". A path without
    // '*' gives no reference.
    EXPECT_FALSE(SplitArchiveReference("/games/a.adf").has_value());
    const auto reference = SplitArchiveReference("game.adf*/games/a*b.zip");
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(reference->entry_name, "game.adf");
    EXPECT_EQ(reference->archive_path, "/games/a*b.zip");
}

TEST(GameEntryTest, ParseDecimalAcceptsOnlyNumbers)
{
    // Only an optional leading minus followed by digits is accepted, and leading zeros are
    // allowed. Anything else, including blanks, a plus sign or a lone sign, throws
    // std::invalid_argument.
    EXPECT_EQ(ParseDecimal("00"), 0);
    EXPECT_EQ(ParseDecimal("52"), 52);
    EXPECT_EQ(ParseDecimal("-1"), -1);
    for (const char* bad : { "", "A1", " 1", "1 ", "+", "0x" }) {
        EXPECT_THROW(ParseDecimal(bad), std::invalid_argument) << bad;
    }
}

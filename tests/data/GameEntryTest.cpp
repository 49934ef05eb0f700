#include "data/GameEntry.h"

#include <gtest/gtest.h>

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
    const Case cases[] = {
        { "single", "0123ABCD0100042", 1, "01", "00042" },
        { "two disks", "0123ABCD010289EF4567010200042", 2, "01", "00042" },
        { "three disks", "00000001000300000002000300000003000300007", 3, "00", "00007" },
        { "four disks", std::string(48, '1') + "12345", 4, "11", "12345" },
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

TEST(GameEntryTest, DiskCrcReadsTheCrcFieldOfEachDisk)
{
    const std::string two = "0123ABCD010289EF4567010200042";
    struct Case {
        const char* name;
        std::string entry;
        int disk;
        std::optional<uint32_t> crc;
    };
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
    EXPECT_EQ(DiskKey("Example", 2), "Example2");

    EXPECT_FALSE(SplitArchiveReference("/games/a.adf").has_value());
    const auto reference = SplitArchiveReference("game.adf*/games/a*b.zip");
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(reference->entry_name, "game.adf");
    EXPECT_EQ(reference->archive_path, "/games/a*b.zip");
}

TEST(GameEntryTest, ParseDecimalAcceptsOnlyNumbers)
{
    EXPECT_EQ(ParseDecimal("00"), 0);
    EXPECT_EQ(ParseDecimal("52"), 52);
    EXPECT_EQ(ParseDecimal("-1"), -1);
    for (const char* bad : { "", "A1", " 1", "1 ", "+", "0x" }) {
        EXPECT_THROW(ParseDecimal(bad), std::invalid_argument) << bad;
    }
}

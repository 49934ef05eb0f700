/*
 * Checks the generated demo disk images. Each disk's boot colour is fixed and distinct within its
 * game. Each image is a bootable disk whose block 0 is the committed boot code, with only the
 * checksum and the colour filled in. BigEndian and BootBlockSumIsValid read the image the way the
 * machine does, without using the code under test. The second test walks every disk of every demo
 * game.
 */
#include "tools/demo_data/DemoDisk.h"

#include "tools/demo_data/BootBlock.h"
#include "tools/demo_data/DemoGames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Reads `size` bytes from `offset`, most significant first: bytes 01 02 with size 2 give 0x0102. A
// size above 4 would shift bytes out of the 32-bit result.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t offset, int size)
{
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | bytes[offset + i];
    return value;
}

// The Kickstart's own test: the 256 longwords of the boot block, summed with
// end-around carry, give 0xFFFFFFFF.
bool BootBlockSumIsValid(const std::vector<std::uint8_t>& disk)
{
    std::uint64_t sum = 0;
    for (std::size_t offset = 0; offset < tools::BOOT_BLOCK_SIZE; offset += 4) {
        sum += BigEndian(disk, offset, 4);
        // Folds the carry back in after each addition: 0xFFFFFFFF + 2 = 0x100000001 becomes
        // 0x00000001 + 1 = 2.
        sum = (sum & 0xFFFFFFFFu) + (sum >> 32);
    }
    return sum == 0xFFFFFFFFu;
}

TEST(DemoDiskTest, ColoursAreKnownAndDifferWithinAGame)
{
    struct Case {
        std::size_t game_index;
        int disk;
        std::uint16_t colour;
    };
    // Game 0 disk 1 and game 12 disk 1 both have 0xF00, and game 1 disk 1 equals game 0 disk 5, so
    // colours repeat across games; the loop below checks that they do not repeat inside one game.
    const Case cases[] = { { 0, 1, 0xF00 }, { 0, 2, 0x8F0 }, { 0, 3, 0x0FF }, { 0, 4, 0x80F }, { 1, 1, 0xF80 },
        { 8, 4, 0x0F8 }, { 11, 1, 0xF08 }, { 12, 1, 0xF00 }, { 0, 5, 0xF80 }, { 0, 6, 0x0F0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE("game " + std::to_string(c.game_index) + " disk " + std::to_string(c.disk));
        EXPECT_EQ(tools::DemoDiskColour(c.game_index, c.disk), c.colour);
    }

    for (std::size_t game = 0; game < tools::DemoGames().size(); ++game) {
        // NO_DISK_COLOUR is in the set from the start, so 13 entries prove that the 12 disk
        // colours differ from each other and from it.
        std::set<std::uint16_t> colours { tools::NO_DISK_COLOUR };
        for (int disk = 1; disk <= 12; ++disk)
            colours.insert(tools::DemoDiskColour(game, disk));
        EXPECT_EQ(colours.size(), 13u) << "game " << game;
    }
}

TEST(DemoDiskTest, EveryDemoDiskBootsWithItsColourAndHasItsOwnCrc)
{
    const auto& code = tools::BootBlockCode();
    std::set<std::uint32_t> crcs;
    int disks = 0;
    for (std::size_t index = 0; index < tools::DemoGames().size(); ++index) {
        const tools::DemoGame& game = tools::DemoGames()[index];
        // `disks` counts every disk of every game, for the CRC count at the end.
        for (int k = 1; k <= game.disks; ++k, ++disks) {
            SCOPED_TRACE(game.name + " disk " + std::to_string(k));
            const std::uint16_t colour = tools::DemoDiskColour(index, k);
            const std::vector<std::uint8_t> disk = tools::DemoDiskImage(game.name, k, game.disks, colour);
            ASSERT_EQ(disk.size(), tools::ADF_SIZE);
            EXPECT_EQ(std::string(disk.begin(), disk.begin() + 4), std::string("DOS\0", 4));
            EXPECT_TRUE(BootBlockSumIsValid(disk));
            EXPECT_EQ(BigEndian(disk, tools::BOOT_COLOUR_OFFSET, 2), colour);
            // With the checksum (bytes 4 to 7) and the colour cleared, block 0 must equal the
            // code, so nothing else in the boot block varies from disk to disk.
            std::vector<std::uint8_t> block0(disk.begin(), disk.begin() + tools::BLOCK_SIZE);
            std::fill_n(block0.begin() + 4, 4, 0);
            std::fill_n(block0.begin() + tools::BOOT_COLOUR_OFFSET, 2, 0);
            EXPECT_TRUE(std::equal(block0.begin(), block0.end(), code.begin())) << "block 0 is not the boot code";
            // A second build from the same inputs must give the same bytes.
            EXPECT_EQ(disk, tools::DemoDiskImage(game.name, k, game.disks, colour));
            crcs.insert(tools::Crc32Of(disk));
        }
    }
    // One CRC per disk means that no two demo images, across all games, have the same CRC-32.
    EXPECT_EQ(crcs.size(), static_cast<std::size_t>(disks));
}

} // namespace

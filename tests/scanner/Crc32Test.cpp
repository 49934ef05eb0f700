/*
 * Checks the two CRC-32 routines, UpdateCrc32ByTable and UpdateCrc32, against the table, against
 * published check values, and against each other. Both take and return the running register
 * without inverting it. The helpers therefore start from all ones and complement the result.
 */
#include "scanner/Crc32.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

uint32_t TableCrcOf(const std::string& text)
{
    // Starting at 0xFFFFFFFF and complementing gives the standard CRC-32. For empty input,
    // ~0xFFFFFFFF is 0, the "empty" answer.
    return ~scanner::UpdateCrc32ByTable(0xFFFFFFFFu, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

uint32_t FastCrcOf(const std::string& text)
{
    return ~scanner::UpdateCrc32(0xFFFFFFFFu, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

} // namespace

TEST(Crc32Test, TableIsThatOfTheReflectedPolynomial)
{
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t entry = n;
        for (int step = 0; step < 8; ++step)
            entry = (entry & 1) ? (entry >> 1) ^ 0xEDB88320u : entry >> 1;
        ASSERT_EQ(scanner::Crc32Table[n], entry) << "entry " << n;
    }
}

TEST(Crc32Test, KnownAnswers)
{
    struct Case {
        const char* name;
        std::string data;
        uint32_t crc;
    };
    const Case cases[] = {
        { "empty", "", 0x00000000u },
        { "check value", "123456789", 0xCBF43926u },
        { "one zero byte", std::string(1, '\0'), 0xD202EF8Du },
        { "pangram", "The quick brown fox jumps over the lazy dog", 0x414FA339u },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TableCrcOf(c.data), c.crc);
        EXPECT_EQ(FastCrcOf(c.data), c.crc);
    }
    // A zero length with a null pointer returns the start value unchanged.
    EXPECT_EQ(scanner::UpdateCrc32(0x12345678u, nullptr, 0), 0x12345678u);
}

TEST(Crc32Test, FastAndTableAgreeOnRandomBuffersAndSplits)
{
    // A fixed seed gives the same buffer, starts and splits on every run.
    std::mt19937 random(20240229);
    std::vector<unsigned char> buffer(70000);
    for (unsigned char& byte : buffer)
        byte = static_cast<unsigned char>(random());
    // The lengths sit on either side of powers of two up to 65536. Offsets up to 15 plus 65536
    // bytes still fit in the 70000-byte buffer.
    const std::size_t lengths[]
        = { 0, 1, 2, 3, 7, 8, 15, 16, 17, 31, 63, 64, 65, 127, 255, 256, 1000, 4095, 65535, 65536 };
    for (std::size_t offset = 0; offset < 16; ++offset) {
        for (const std::size_t length : lengths) {
            SCOPED_TRACE("offset " + std::to_string(offset) + " length " + std::to_string(length));
            const uint32_t start = static_cast<uint32_t>(random());
            const unsigned char* block = buffer.data() + offset;
            const uint32_t expected = scanner::UpdateCrc32ByTable(start, block, length);
            ASSERT_EQ(scanner::UpdateCrc32(start, block, length), expected);
            // The running value carries over from one block to the next.
            const std::size_t split = length == 0 ? 0 : random() % length;
            ASSERT_EQ(scanner::UpdateCrc32(scanner::UpdateCrc32(start, block, split), block + split, length - split),
                expected);
        }
    }
}

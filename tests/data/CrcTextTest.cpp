/*
 * Checks the conversion between a 32-bit CRC and its eight-digit hexadecimal text. CrcText writes
 * upper-case digits padded with leading zeros. ParseCrcText accepts exactly eight upper-case
 * hexadecimal digits, and ParseCrcTextAnyCase also accepts lower case. A round trip ties writing
 * and parsing together.
 */
#include "data/CrcText.h"

#include <gtest/gtest.h>

using namespace data;

TEST(CrcTextTest, WritesEightUpperCaseDigits)
{
    EXPECT_EQ(CrcText(0x00000000u), "00000000");
    EXPECT_EQ(CrcText(0x00ABCDEFu), "00ABCDEF");
    EXPECT_EQ(CrcText(0xFFFFFFFFu), "FFFFFFFF");
    EXPECT_EQ(CrcText(0xCBF43926u), "CBF43926");
}

TEST(CrcTextTest, ParsesEightDigitsOnly)
{
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::uint32_t> upper; ///< ParseCrcText
        std::optional<std::uint32_t> any_case; ///< ParseCrcTextAnyCase
    };
    // The refused texts cover each way to miss eight hexadecimal digits: the length, a
    // non-hexadecimal letter, a "0x" prefix, a leading blank and a NUL. The NUL literal is split
    // so that "\0" cannot take the digits after it into an octal escape. The explicit length of 8
    // keeps the NUL and "678" in the string.
    const Case cases[] = {
        { "upper case", "CBF43926", 0xCBF43926u, 0xCBF43926u },
        { "all zero", "00000000", 0u, 0u },
        { "lower case", "cbf43926", std::nullopt, 0xCBF43926u },
        { "mixed case", "CbF43926", std::nullopt, 0xCBF43926u },
        { "seven digits", "1234567", std::nullopt, std::nullopt },
        { "nine digits", "123456789", std::nullopt, std::nullopt },
        { "empty", "", std::nullopt, std::nullopt },
        { "not hexadecimal", "1234567G", std::nullopt, std::nullopt },
        { "a prefix", "0x123456", std::nullopt, std::nullopt },
        { "a blank", " 1234567", std::nullopt, std::nullopt },
        { "a NUL inside",
            std::string("1234\0"
                        "678",
                8),
            std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseCrcText(c.text), c.upper);
        EXPECT_EQ(ParseCrcTextAnyCase(c.text), c.any_case);
    }
}

TEST(CrcTextTest, EveryValueRoundTrips)
{
    // The values sit at the edges: zero, one, a value that needs leading zeros, only the top bit
    // set, and all bits set.
    for (const std::uint32_t value : { 0u, 1u, 0x0000FFFFu, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu })
        EXPECT_EQ(ParseCrcText(CrcText(value)), value) << value;
}

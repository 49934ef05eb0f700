/*
 * Converts between CRC-32 values and their fixed 8-digit hexadecimal text. Formatting always
 * writes upper case, while parsing shares one digit loop that either the strict upper-case reader
 * or the any-case reader drives.
 */
#include "data/CrcText.h"

namespace data {
namespace {

/// The value of a hexadecimal digit in either case; -1 for any other character.
int AnyCaseHexDigit(char c)
{
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return UpperHexDigit(c);
}

template <typename DigitValue> std::optional<std::uint32_t> ParseDigits(std::string_view text, DigitValue digit_value)
{
    if (text.size() != CRC_TEXT_LENGTH)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = digit_value(c);
        if (digit < 0)
            return std::nullopt;
        // Each digit shifts the earlier ones up four bits, so "0000001F" gives 1 and then 31;
        // eight digits fill exactly 32 bits, so nothing is lost.
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

} // namespace

std::string CrcText(std::uint32_t value)
{
    std::string text(CRC_TEXT_LENGTH, '0');
    WriteCrcText(value, text.data());
    return text;
}

void WriteCrcText(std::uint32_t value, char* out)
{
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    // Fills from the last character back, four bits at a time, so leading zeros are kept: 0x1F
    // gives "0000001F".
    for (std::size_t i = CRC_TEXT_LENGTH; i-- > 0;) {
        out[i] = DIGITS[value & 0xF];
        value >>= 4;
    }
}

int UpperHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::uint32_t> ParseCrcText(std::string_view text)
{
    return ParseDigits(text, UpperHexDigit);
}

std::optional<std::uint32_t> ParseCrcTextAnyCase(std::string_view text)
{
    return ParseDigits(text, AnyCaseHexDigit);
}

} // namespace data

/*
 * Converts CRC values to and from text of exactly eight hexadecimal digits.
 */
#include "dat/CrcText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace dat {

std::optional<std::uint32_t> ParseCrcText(std::string_view text)
{
    const auto is_hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), is_hex))
        return std::nullopt;
    std::uint32_t crc = 0;
    // The size and digit check leaves from_chars nothing to reject, and eight digits always fit 32
    // bits.
    std::from_chars(text.data(), text.data() + text.size(), crc, 16);
    return crc;
}

std::string CrcText(std::uint32_t crc)
{
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string text(8, '0');
    // Each step writes one nibble, filling from the right: 0x1A2B gives "00001A2B".
    for (auto digit = text.rbegin(); digit != text.rend(); ++digit, crc >>= 4)
        *digit = DIGITS[crc & 0xF];
    return text;
}

} // namespace dat

#include "dat/DiskCrcs.h"

#include <array>

namespace dat {

bool DiskCrcs::HoldsOneTwice() const
{
    for (int a = 0; a < count; ++a) {
        for (int b = a + 1; b < count; ++b) {
            if (values[static_cast<std::size_t>(a)] == values[static_cast<std::size_t>(b)])
                return true;
        }
    }
    return false;
}

std::optional<std::uint32_t> ParseCrc(const char* text)
{
    // A table: CRC digits are random, so a branch on "digit or letter" would be
    // mispredicted half the time, while the one on "no digit" is almost never taken.
    static constexpr std::uint8_t NOT_HEX = 0xFF;
    static constexpr auto VALUE = [] {
        std::array<std::uint8_t, 256> value {};
        value.fill(NOT_HEX);
        for (int c = 0; c < 10; ++c)
            value[static_cast<std::size_t>('0' + c)] = static_cast<std::uint8_t>(c);
        for (int c = 0; c < 6; ++c) {
            value[static_cast<std::size_t>('a' + c)] = static_cast<std::uint8_t>(10 + c);
            value[static_cast<std::size_t>('A' + c)] = static_cast<std::uint8_t>(10 + c);
        }
        return value;
    }();
    std::uint32_t crc = 0;
    for (int i = 0; i < 8; ++i) {
        // NUL is no digit, so a shorter text stops here.
        const std::uint8_t digit = VALUE[static_cast<unsigned char>(text[i])];
        if (digit == NOT_HEX)
            return std::nullopt;
        crc = crc << 4 | digit;
    }
    if (text[8] != '\0')
        return std::nullopt;
    return crc;
}

void WriteCrcText(std::uint32_t crc, char* out)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (int i = 7; i >= 0; --i) {
        out[i] = HEX[crc & 0xF];
        crc >>= 4;
    }
}

} // namespace dat

#include "text/AsciiText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace text {

void LowerAsciiInto(std::string_view text, char* out)
{
    constexpr std::uint64_t ONES = 0x0101010101010101ULL;
    constexpr std::uint64_t HIGH_BITS = 0x80 * ONES;
    // Per byte, without carries between bytes: the high bit of `from_a` is set from
    // 'A' up, that of `past_z` from '[' up; bytes from 0x80 up stay as they are.
    const auto lower_word = [](const char* in, char* to) {
        std::uint64_t word;
        std::memcpy(&word, in, 8);
        const std::uint64_t low_seven = word & ~HIGH_BITS;
        const std::uint64_t from_a = low_seven + (0x80 - 'A') * ONES;
        const std::uint64_t past_z = low_seven + (0x80 - 'Z' - 1) * ONES;
        const std::uint64_t capitals = ~word & from_a & ~past_z & HIGH_BITS;
        word |= capitals >> 2; // 0x80 >> 2 is the 0x20 between 'A' and 'a'
        std::memcpy(to, &word, 8);
    };
    if (text.size() < 8) {
        for (std::size_t i = 0; i < text.size(); ++i)
            out[i] = LowerAscii(text[i]);
        return;
    }
    for (std::size_t i = 0; i + 8 <= text.size(); i += 8)
        lower_word(text.data() + i, out + i);
    // The last eight bytes, some of them done already: folding twice changes nothing.
    lower_word(text.data() + text.size() - 8, out + text.size() - 8);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool LessIgnoreCase(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
    });
}

bool HoldsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace text

#include "text/AsciiText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace text {

void LowerAsciiInto(std::string_view text, char* out)
{
    const auto lower_word = [](const char* in, char* to) {
        std::uint64_t word;
        std::memcpy(&word, in, 8);
        word = LowerAsciiWord(word);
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

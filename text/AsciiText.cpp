/*
 * Builds the ASCII-only case rules on std::transform, std::equal and std::lexicographical_compare,
 * each comparing bytes through LowerAscii.
 */
#include "text/AsciiText.h"

#include <algorithm>

namespace text {

std::string LowerAsciiText(std::string_view text)
{
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), LowerAscii);
    return folded;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // The four-iterator form of std::equal returns false when the lengths differ, so texts of
    // different length never match.
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool LessIgnoreCase(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // As unsigned values, bytes from 0x80 sort after every ASCII byte; compared as plain char,
        // they would sort first wherever char is signed.
        return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
    });
}

bool HoldsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace text

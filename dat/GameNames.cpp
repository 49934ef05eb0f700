#include "dat/GameNames.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace dat {

void WriteDatabaseName(std::string_view head, std::string_view tail, char* out)
{
    // std::copy, not memcpy: an empty view may hold no pointer at all.
    std::copy(head.begin(), head.end(), out);
    std::copy(tail.begin(), tail.end(), out + head.size());
    if (head.size() + tail.size() > 0 && out[0] >= 'a' && out[0] <= 'z')
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
}

namespace {

/// Whether `text` holds "=", a byte below 0x20 or 0x7F; eight bytes at a time.
bool HoldsForbiddenByte(std::string_view text)
{
    constexpr std::uint64_t ONES = 0x0101010101010101ULL;
    constexpr std::uint64_t HIGH_BITS = 0x80 * ONES;
    // The high bit of each byte of the result is set where `word` holds a byte
    // below `limit` (at most 0x80), by the known bit trick: a stray bit from a
    // borrow only stands above a byte that is below the limit itself, so whether
    // any bit is set is exact.
    const auto below = [](std::uint64_t word, std::uint64_t limit) { return (word - limit * ONES) & ~word; };
    const auto forbidden = [&](std::uint64_t word) {
        return ((below(word, 0x20) | below(word ^ ('=' * ONES), 1) | below(word ^ (0x7F * ONES), 1)) & HIGH_BITS) != 0;
    };
    std::uint64_t word;
    if (text.size() < 8) {
        // Padded with blanks, which are allowed.
        word = ' ' * ONES;
        if (!text.empty())
            std::memcpy(&word, text.data(), text.size());
        return forbidden(word);
    }
    for (std::size_t i = 0; i + 8 <= text.size(); i += 8) {
        std::memcpy(&word, text.data() + i, 8);
        if (forbidden(word))
            return true;
    }
    // The last eight bytes, some of them tested already.
    std::memcpy(&word, text.data() + text.size() - 8, 8);
    return forbidden(word);
}

} // namespace

std::optional<SkipReason> NameProblem(std::string_view head, std::string_view tail)
{
    // "=" ends the name part of an INI line; control characters include CR and LF,
    // which split the line, and 0x1A, which ends the file for the reader.
    if (HoldsForbiddenByte(head) || HoldsForbiddenByte(tail))
        return SkipReason::ForbiddenCharacter;
    const char first = !head.empty() ? head.front() : !tail.empty() ? tail.front() : '\0';
    const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    if (!(letter || (first >= '0' && first <= '9')))
        return SkipReason::BadFirstCharacter;
    if ((!tail.empty() ? tail.back() : head.back()) == ' ')
        return SkipReason::TrailingBlank;
    return std::nullopt;
}

} // namespace dat

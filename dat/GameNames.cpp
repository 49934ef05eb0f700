#include "dat/GameNames.h"

#include "text/AsciiText.h"

#include <cstdint>
#include <cstring>

namespace dat {
namespace {

constexpr std::uint64_t ONES = 0x0101010101010101ULL;
constexpr std::uint64_t HIGH_BITS = 0x80 * ONES;

/// The high bit of each byte of the result is set where `word` holds "=", a byte
/// below 0x20 or 0x7F. A byte below `limit` (at most 0x80) sets the high bit of
/// (byte - limit) & ~byte; a stray bit from a borrow only stands above a byte that
/// is below the limit itself, so whether any bit is set is exact.
std::uint64_t ForbiddenBytes(std::uint64_t word)
{
    const auto below = [](std::uint64_t bytes, std::uint64_t limit) { return (bytes - limit * ONES) & ~bytes; };
    return (below(word, 0x20) | below(word ^ ('=' * ONES), 1) | below(word ^ (0x7F * ONES), 1)) & HIGH_BITS;
}

/// Sixteen bytes that the compiler keeps in one vector register (SSE2 on x86-64).
using Bytes16 = unsigned char __attribute__((vector_size(16)));

/// Copies 16 bytes from `in` to `name` and, folded, to `folded`; adds the bytes that
/// are forbidden to `forbidden` (all bits set where one stands).
void CopyAndFold16(const char* in, char* name, char* folded, Bytes16& forbidden)
{
    Bytes16 bytes;
    std::memcpy(&bytes, in, 16);
    std::memcpy(name, &bytes, 16);
    const Bytes16 capital = (bytes >= 'A') & (bytes <= 'Z');
    const Bytes16 lower = bytes + (capital & 0x20);
    std::memcpy(folded, &lower, 16);
    forbidden |= (bytes < 0x20) | (bytes == '=') | (bytes == 0x7F);
}

/// Copies `part` to `name` and its folded form to `folded` in one pass, sixteen or
/// eight bytes at a time; returns whether it holds a forbidden byte.
bool CopyAndFold(std::string_view part, char* name, char* folded)
{
    if (part.size() >= 16) {
        Bytes16 forbidden {};
        for (std::size_t at = 0; at + 16 <= part.size(); at += 16)
            CopyAndFold16(part.data() + at, name + at, folded + at, forbidden);
        // The last sixteen bytes, some of them done already: doing them twice changes nothing.
        const std::size_t last = part.size() - 16;
        CopyAndFold16(part.data() + last, name + last, folded + last, forbidden);
        std::uint64_t halves[2];
        std::memcpy(halves, &forbidden, 16);
        return (halves[0] | halves[1]) != 0;
    }
    std::uint64_t word;
    if (part.size() < 8) {
        // Checked padded with blanks, which are allowed.
        word = ' ' * ONES;
        if (!part.empty())
            std::memcpy(&word, part.data(), part.size());
        for (std::size_t at = 0; at < part.size(); ++at) {
            name[at] = part[at];
            folded[at] = text::LowerAscii(part[at]);
        }
        return ForbiddenBytes(word) != 0;
    }
    std::uint64_t forbidden = 0;
    const auto take = [&](std::size_t at) {
        std::memcpy(&word, part.data() + at, 8);
        std::memcpy(name + at, &word, 8);
        const std::uint64_t lower = text::LowerAsciiWord(word);
        std::memcpy(folded + at, &lower, 8);
        forbidden |= ForbiddenBytes(word);
    };
    // Eight to fifteen bytes: the first eight and the last eight.
    take(0);
    take(part.size() - 8);
    return forbidden != 0;
}

} // namespace

std::optional<SkipReason> WriteDatabaseName(std::string_view head, std::string_view tail, char* name, char* folded)
{
    // Both parts go through the same pass: they are read once, from the DAT's text
    // and not from the name just written, as loading words that were stored a
    // moment ago byte by byte stalls the processor.
    const bool head_forbidden = CopyAndFold(head, name, folded);
    const bool tail_forbidden = CopyAndFold(tail, name + head.size(), folded + head.size());
    const std::size_t size = head.size() + tail.size();
    const char first = size > 0 ? (!head.empty() ? head.front() : tail.front()) : '\0';
    if (first >= 'a' && first <= 'z')
        name[0] = static_cast<char>(first - 'a' + 'A');
    // "=" ends the name part of an INI line; control characters include CR and LF,
    // which split the line, and 0x1A, which ends the file for the reader.
    if (head_forbidden || tail_forbidden)
        return SkipReason::ForbiddenCharacter;
    const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    if (!(letter || (first >= '0' && first <= '9')))
        return SkipReason::BadFirstCharacter;
    if ((!tail.empty() ? tail.back() : head.back()) == ' ')
        return SkipReason::TrailingBlank;
    return std::nullopt;
}

} // namespace dat

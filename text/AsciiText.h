#pragma once

#include <cstdint>
#include <string_view>

/// The text rules every part of the program shares. They work on byte strings and
/// fold case in ASCII only, whatever the locale: a byte from 0x80 up is never
/// changed, so that the scan, the lists and the stores agree on every name.
namespace text {

/// `c` with an ASCII capital letter turned to small; every other byte as it is.
constexpr char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Eight bytes packed in a number with LowerAscii applied to each, without
/// carries between them.
constexpr std::uint64_t LowerAsciiWord(std::uint64_t word)
{
    constexpr std::uint64_t ONES = 0x0101010101010101ULL;
    constexpr std::uint64_t HIGH_BITS = 0x80 * ONES;
    // The high bit of `from_a` is set from 'A' up, that of `past_z` from '[' up;
    // bytes from 0x80 up stay as they are.
    const std::uint64_t low_seven = word & ~HIGH_BITS;
    const std::uint64_t from_a = low_seven + (0x80 - 'A') * ONES;
    const std::uint64_t past_z = low_seven + (0x80 - 'Z' - 1) * ONES;
    const std::uint64_t capitals = ~word & from_a & ~past_z & HIGH_BITS;
    return word | capitals >> 2; // 0x80 >> 2 is the 0x20 between 'A' and 'a'
}

/// Writes `text` at `out` (room for text.size() bytes) with LowerAscii applied to
/// every byte; eight bytes at a time, for the many names of a DAT import.
void LowerAsciiInto(std::string_view text, char* out);

/// Whether two byte strings are equal when ASCII letters are compared without case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

/// The order without case: byte by byte after LowerAscii, as unsigned bytes; a
/// string that is the start of another goes first.
bool LessIgnoreCase(std::string_view a, std::string_view b);

/// Whether `text` holds a CR or LF: such a text cannot stand in one line of the
/// collection file or the emulator configuration without adding lines to it.
bool HoldsLineBreak(std::string_view text);

} // namespace text

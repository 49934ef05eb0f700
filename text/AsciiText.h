#pragma once

#include <string>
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

/// `text` with LowerAscii applied to every byte.
std::string LowerAsciiText(std::string_view text);

/// Whether two byte strings are equal when ASCII letters are compared without case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

/// The order without case: byte by byte after LowerAscii, as unsigned bytes; a
/// string that is the start of another goes first.
bool LessIgnoreCase(std::string_view a, std::string_view b);

/// Whether `text` holds a CR or LF: such a text cannot stand in one line of the
/// collection file or the emulator configuration without adding lines to it.
bool HoldsLineBreak(std::string_view text);

} // namespace text

#pragma once

#include <string>
#include <string_view>

namespace text {

/// Whether `byte` is a control byte: 0x00 to 0x1F, or 0x7F (DEL).
constexpr bool IsControlByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20 || value == 0x7F;
}

/// Whether `text` holds a control byte anywhere.
bool HoldsControlByte(std::string_view text);

/// `text` with each control byte written as "\x" and two upper-case hex digits
/// ("\x0A" for LF), every other byte kept. The result holds no control byte, so it
/// stays on one line of a log and sends nothing to a terminal; escaping it again
/// changes nothing.
std::string EscapeControlBytes(std::string_view text);

/// `text` as a terminal can show it without being driven by it, and as it can be
/// read back unambiguously: a backslash as "\\", LF, CR and tab as "\n", "\r" and
/// "\t", every other control byte as EscapeControlBytes writes it, and the C1
/// controls as "\xHH" for each of their bytes: U+0080 .. U+009F in UTF-8 ("\xC2\x85"),
/// and a byte 0x80 .. 0x9F that is no part of a valid UTF-8 character, which a
/// terminal of an 8-bit encoding would obey. All other bytes, the rest of UTF-8
/// included, stay as they are.
std::string PrintableText(std::string_view text);

} // namespace text

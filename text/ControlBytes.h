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
/// "\t", every other control byte as EscapeControlBytes writes it; all other bytes,
/// UTF-8 included, as they are.
std::string PrintableText(std::string_view text);

} // namespace text

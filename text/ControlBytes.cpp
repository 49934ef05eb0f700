#include "text/ControlBytes.h"

#include <algorithm>

namespace text {

bool HoldsControlByte(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), IsControlByte);
}

namespace {

void AppendHexEscape(std::string& escaped, char byte)
{
    static constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
    const auto value = static_cast<unsigned char>(byte);
    escaped += "\\x";
    escaped += HEX_DIGITS[value >> 4];
    escaped += HEX_DIGITS[value & 0xF];
}

/// Whether `byte` lies in the C1 range 0x80 .. 0x9F.
bool IsC1Byte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x80 && value <= 0x9F;
}

/// Whether `character`, one UTF-8 character or one byte that begins none, is a C1
/// control: U+0080 .. U+009F, or a lone byte of that range.
bool IsC1Control(std::string_view character)
{
    return (character.size() == 1 && IsC1Byte(character[0]))
        || (character.size() == 2 && character[0] == '\xC2' && IsC1Byte(character[1]));
}

/// The length of the valid UTF-8 character at the start of `text` (not empty),
/// 2 to 4; 0 when a byte of 0x80 or more starts none (a stray continuation byte,
/// an overlong form, a surrogate, beyond U+10FFFF or cut short).
std::size_t Utf8CharacterLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    std::size_t length = 0;
    // The range of the second byte; the first byte narrows it where it alone
    // would allow an overlong form, a surrogate or a code point beyond U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        low = first == 0xE0 ? 0xA0 : low;
        high = first == 0xED ? 0x9F : high;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        low = first == 0xF0 ? 0x90 : low;
        high = first == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

std::string EscapeControlBytes(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char byte : text) {
        if (IsControlByte(byte))
            AppendHexEscape(escaped, byte);
        else
            escaped += byte;
    }
    return escaped;
}

std::string PrintableText(std::string_view text)
{
    std::string printable;
    printable.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char byte = text[at];
        if (static_cast<unsigned char>(byte) >= 0x80) {
            // A byte that begins no valid character stands alone.
            const std::size_t length = std::max<std::size_t>(Utf8CharacterLength(text.substr(at)), 1);
            const std::string_view character = text.substr(at, length);
            if (IsC1Control(character)) {
                for (const char part : character)
                    AppendHexEscape(printable, part);
            } else {
                printable += character;
            }
            at += length;
            continue;
        }
        if (byte == '\\')
            printable += "\\\\";
        else if (byte == '\n')
            printable += "\\n";
        else if (byte == '\r')
            printable += "\\r";
        else if (byte == '\t')
            printable += "\\t";
        else if (IsControlByte(byte))
            AppendHexEscape(printable, byte);
        else
            printable += byte;
        ++at;
    }
    return printable;
}

} // namespace text

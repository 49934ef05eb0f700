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
    for (const char byte : text) {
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
    }
    return printable;
}

} // namespace text

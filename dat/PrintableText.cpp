/*
 * Walks the text byte by byte, turning backslash, LF, CR and tab into two-character escapes, and
 * other control bytes into "\x" with two capital hex digits.
 */
#include "dat/PrintableText.h"

namespace dat {

std::string PrintableText(std::string_view text)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string printable;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            printable += "\\\\";
        else if (c == '\n')
            printable += "\\n";
        else if (c == '\r')
            printable += "\\r";
        else if (c == '\t')
            printable += "\\t";
        else if (byte < 0x20 || byte == 0x7F)
            printable += std::string("\\x") + HEX[byte >> 4] + HEX[byte & 0xF];
        else
            printable += c;
    }
    return printable;
}

} // namespace dat

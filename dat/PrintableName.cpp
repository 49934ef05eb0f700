/*
 * Copies a name byte by byte, escaping backslashes and control bytes; other bytes, including those
 * above 0x7F, pass unchanged.
 */
#include "dat/PrintableName.h"

namespace dat {

std::string PrintableName(std::string_view name)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string printable;
    printable.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Doubling the backslash keeps a literal "\x41" in a name apart from an escaped byte.
        if (c == '\\') {
            printable += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            printable += "\\x";
            printable += HEX[byte >> 4];
            printable += HEX[byte & 0xF];
        } else {
            printable += c;
        }
    }
    return printable;
}

} // namespace dat

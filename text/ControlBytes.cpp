#include "text/ControlBytes.h"

#include <algorithm>

namespace text {

bool HoldsControlByte(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), IsControlByte);
}

std::string EscapeControlBytes(std::string_view text)
{
    static constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char byte : text) {
        if (!IsControlByte(byte)) {
            escaped += byte;
            continue;
        }
        const auto value = static_cast<unsigned char>(byte);
        escaped += "\\x";
        escaped += HEX_DIGITS[value >> 4];
        escaped += HEX_DIGITS[value & 0xF];
    }
    return escaped;
}

} // namespace text

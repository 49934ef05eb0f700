#include "dat/CrcText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace dat {

std::optional<std::uint32_t> ParseCrcText(std::string_view text)
{
    const auto is_hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), is_hex))
        return std::nullopt;
    std::uint32_t crc = 0;
    std::from_chars(text.data(), text.data() + text.size(), crc, 16);
    return crc;
}

std::string CrcText(std::uint32_t crc)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(crc));
    return text;
}

} // namespace dat

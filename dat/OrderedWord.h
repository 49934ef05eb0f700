#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dat {

/// Bytes `from` .. `from` + 7 of `text` as a number that orders as they do (as
/// unsigned bytes), those past its end taken as zeros: two texts whose numbers
/// differ order as the numbers do, and only equal numbers need the texts compared.
inline std::uint64_t OrderedWord(std::string_view text, std::size_t from)
{
    std::uint64_t word = 0;
    if (text.size() >= from + 8) {
        std::memcpy(&word, text.data() + from, 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
    }
    for (std::size_t i = from; i < from + 8; ++i)
        word = (word << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return word;
}

} // namespace dat

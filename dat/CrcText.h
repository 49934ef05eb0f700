#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dat {

/// The value of a CRC text of exactly 8 hexadecimal digits in either case; nothing
/// for any other text.
std::optional<std::uint32_t> ParseCrcText(std::string_view text);

/// `crc` as the game database writes it: 8 upper-case hexadecimal digits.
std::string CrcText(std::uint32_t crc);

} // namespace dat

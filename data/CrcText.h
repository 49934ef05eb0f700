#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace data {

/// A CRC text is a CRC-32 written as exactly this many hexadecimal digits.
inline constexpr std::size_t CRC_TEXT_LENGTH = 8;

/// The CRC text of `value`: 8 upper-case hexadecimal digits, the form the game
/// database, the collection and the scan use.
std::string CrcText(std::uint32_t value);

/// Writes CrcText(value) at `out`, which has room for CRC_TEXT_LENGTH characters.
void WriteCrcText(std::uint32_t value, char* out);

/// The value of an upper-case hexadecimal digit ('0' .. '9', 'A' .. 'F'); -1 for
/// any other character, a lower-case letter included.
int UpperHexDigit(char c);

/// The value of a CRC text of exactly 8 upper-case hexadecimal digits; nothing for
/// any other text.
std::optional<std::uint32_t> ParseCrcText(std::string_view text);

/// The value of a CRC text of exactly 8 hexadecimal digits in either case, as DAT
/// files give them; nothing for any other text.
std::optional<std::uint32_t> ParseCrcTextAnyCase(std::string_view text);

} // namespace data

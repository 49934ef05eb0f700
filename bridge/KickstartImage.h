#pragma once

#include <cstdint>
#include <string_view>

namespace bridge {

/// Bytes of the head that IsKickstartImage looks at.
inline constexpr std::size_t KICKSTART_HEAD_SIZE = 4;

/// Whether a file of `size` bytes that begins with `head` is a Kickstart ROM image:
/// 256 or 512 KiB, opening with the ROM header word $1111 or $1114 and a JMP
/// ($4EF9). Placeholders, truncated files and zero-filled stand-ins are not.
bool IsKickstartImage(std::uintmax_t size, std::string_view head);

} // namespace bridge

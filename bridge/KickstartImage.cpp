/*
 * Judges a Kickstart ROM image by its size and its first four bytes only.
 */
#include "bridge/KickstartImage.h"

namespace bridge {

bool IsKickstartImage(std::uintmax_t size, std::string_view head)
{
    if (size != 256 * 1024 && size != 512 * 1024)
        return false;
    // Guards byte() below, which indexes head without a bounds check.
    if (head.size() < KICKSTART_HEAD_SIZE)
        return false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
    return byte(0) == 0x11 && (byte(1) == 0x11 || byte(1) == 0x14) && byte(2) == 0x4E && byte(3) == 0xF9;
}

} // namespace bridge

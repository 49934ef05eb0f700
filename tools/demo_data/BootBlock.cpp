/*
 * Builds the demo boot block and seals it. WriteBootBlock copies the assembled block-0 code over
 * the start of a disk image and stores the colour word at BOOT_COLOUR_OFFSET. It then sums the
 * first BOOT_BLOCK_SIZE bytes and writes the checksum at longword 1.
 */
#include "tools/demo_data/BootBlock.h"

#include <algorithm>

namespace tools {

namespace {

// Byte offset of longword 1. The sum skips it, so the checksum does not depend on whatever was
// stored there before.
constexpr std::size_t CHECKSUM_OFFSET = 4;

std::uint32_t BigEndianLong(const std::uint8_t* bytes)
{
    return std::uint32_t { bytes[0] } << 24 | std::uint32_t { bytes[1] } << 16 | std::uint32_t { bytes[2] } << 8
        | bytes[3];
}

// Writes the low `size` bytes of `value`, most significant first; value 0x0F80 with size 2 gives
// the bytes 0x0F, 0x80.
void PutBigEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
}

} // namespace

const std::array<std::uint8_t, BLOCK_SIZE>& BootBlockCode()
{
    static const std::array<std::uint8_t, BLOCK_SIZE> code = {
#include "tools/demo_data/BootBlock.inc"
    };
    return code;
}

std::uint32_t BootBlockChecksum(const std::vector<std::uint8_t>& disk)
{
    std::uint32_t sum = 0;
    for (std::size_t offset = 0; offset < BOOT_BLOCK_SIZE; offset += 4) {
        if (offset == CHECKSUM_OFFSET)
            continue;
        const std::uint32_t previous = sum;
        sum += BigEndianLong(disk.data() + offset);
        // End-around carry: a wrapped addition leaves sum below previous, and the lost carry is
        // added back at the bottom; 0xFFFFFFFF plus 2 wraps to 1, then becomes 2.
        if (sum < previous)
            ++sum;
    }
    return ~sum;
}

void WriteBootBlock(std::vector<std::uint8_t>& disk, std::uint16_t colour)
{
    const auto& code = BootBlockCode();
    // Only block 0 is replaced, so `disk` must already hold at least BOOT_BLOCK_SIZE bytes for the
    // checksum pass.
    std::copy(code.begin(), code.end(), disk.begin());
    PutBigEndian(disk, BOOT_COLOUR_OFFSET, colour, 2);
    // The checksum comes last because the colour word lies inside the summed range.
    PutBigEndian(disk, CHECKSUM_OFFSET, BootBlockChecksum(disk), 4);
}

} // namespace tools

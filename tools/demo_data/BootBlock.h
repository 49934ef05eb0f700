#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools {

/// Size of an Amiga boot block, the first two 512-byte blocks of a floppy; the
/// Kickstart loads it, checks its checksum and runs the code at offset 12.
inline constexpr std::size_t BOOT_BLOCK_SIZE = 1024;

/// Size of a disk block; the demo boot code lives in block 0.
inline constexpr std::size_t BLOCK_SIZE = 512;

/// Where a demo disk holds its colour, a big-endian word 0x0RGB in block 0. The boot
/// code of the disk in DF0 paints band i of the screen in the colour of the disk in DFi.
inline constexpr std::size_t BOOT_COLOUR_OFFSET = 0x1FC;

/// The colour the boot code paints for a drive that holds no demo disk.
inline constexpr std::uint16_t NO_DISK_COLOUR = 0x888;

/// Block 0 of a demo disk as assembled from BootBlock.s: "DOS\0", a zero checksum,
/// the root block number, the boot code, and the demo disk tag with a zero colour.
const std::array<std::uint8_t, BLOCK_SIZE>& BootBlockCode();

/// The checksum that the boot block at the start of `disk` needs in its longword 1:
/// the complement of the sum, with end-around carry, of its other 255 big-endian
/// longwords. `disk` holds at least BOOT_BLOCK_SIZE bytes.
std::uint32_t BootBlockChecksum(const std::vector<std::uint8_t>& disk);

/// Makes `disk` boot the demo code: writes BootBlockCode() with `colour` into block 0
/// and then the checksum over the whole boot block, so call it once the rest of the
/// first BOOT_BLOCK_SIZE bytes is final.
void WriteBootBlock(std::vector<std::uint8_t>& disk, std::uint16_t colour);

} // namespace tools

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

/// Size of a double-density Amiga floppy image: 80 cylinders, 2 heads, 11 sectors of 512 bytes.
inline constexpr std::size_t ADF_SIZE = 901120;

/// The colour, 0x0RGB, of disk `disk` (1 to 12) of the game at `game_index` of the demo
/// games: a saturated hue from a wheel of twelve, 90 degrees on from the game's
/// previous disk (and one step further from disk 5 on, past the four hues taken),
/// so that the disks of a game differ clearly from each other and none is grey.
std::uint16_t DemoDiskColour(std::size_t game_index, int disk);

/// The bytes of disk `disk` of `disks` of the demo game `game_name`: a boot block
/// whose code shows `colour` for this disk (see BootBlock.h), a label, a few
/// kilobytes of noise seeded by name and disk, and a marked, otherwise empty track
/// for each of the 160 tracks. The same arguments always give the same bytes,
/// different games or disks give different ones.
std::vector<std::uint8_t> DemoDiskImage(const std::string& game_name, int disk, int disks, std::uint16_t colour);

/// The standard CRC-32 (the one zip archives store) of `bytes`, as the scanner computes it.
std::uint32_t Crc32Of(const std::vector<std::uint8_t>& bytes);

} // namespace tools

#pragma once

#include <string>
#include <vector>

namespace launcher {

/// Number of lines of the emulator configuration template.
inline constexpr int CONFIG_LINE_COUNT = 91;

/// Indices of the template lines that a launch fills or the fullscreen option sets.
inline constexpr int KICKSTART_LINE = 26; ///< kickstart_rom_file=
inline constexpr int FIRST_FLOPPY_LINE = 30; ///< floppy0= .. floppy3= follow it
inline constexpr int DRIVE_COUNT_LINE = 34; ///< nr_floppies=
inline constexpr int SOUND_OUTPUT_LINE = 37; ///< sound_output=
inline constexpr int PORT0_LINE = 60; ///< joyport0=
inline constexpr int PORT1_LINE = 61; ///< joyport1=
inline constexpr int FULLSCREEN_LINE = 69; ///< gfx_fullscreen_amiga=

/// Fills the working copy `memo1` with the 91 template lines (appending to it) and
/// sets the pristine copy `memo2` to the same lines.
void BuildConfigTemplate(std::vector<std::string>& memo1, std::vector<std::string>& memo2);

} // namespace launcher

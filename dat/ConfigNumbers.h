#pragma once

#include <string>
#include <string_view>

namespace dat {

/// The configuration number of imported games unless told otherwise: the Amiga 500
/// that most floppy games were written for (Kickstart 1.3, original chipset, 68000,
/// 512 KB chip and 512 KB slow memory, mouse in port 0 and joystick in port 1).
inline constexpr const char* DEFAULT_CONFIG = "05";
/// The number of games that need the AGA chipset: Kickstart 3.0 and AGA.
inline constexpr const char* AGA_CONFIG = "50";
/// The number of a game that comes as an archive to install on a hard drive, as
/// WHDLoad's games do: Kickstart 3.0, AGA and a 68020, which WHDLoad needs at the
/// least; the launch adds the hard drive and fast memory for an archive.
inline constexpr const char* ARCHIVE_CONFIG = "50";

/// Whether `number` can be asked for: "00" (listed without a configuration) or a
/// number of the launcher's variant table.
bool IsConfigNumber(const std::string& number);

/// Whether `name` flags an AGA machine with "(AGA)" or "(A1200)".
bool FlagsAga(std::string_view name);

} // namespace dat

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace launcher {

/// The Kickstart image files that a WHDLoad slave asks for, as WHDLoad looks for
/// them in "Devs:Kickstarts/": the image's name (e.g. "kick40068.A1200") with the
/// same name plus ".RTB" beside it. One name when the slave takes one image, the
/// choices when it accepts several, none when it runs without the Kickstart.
struct SlaveKickstarts {
    std::vector<std::string> names;
    bool any_of = false; ///< one of `names` is enough
};

/// Reads the Kickstart names from a slave file: an Amiga hunk executable whose
/// first code hunk starts with the slave header ("WHDLOADS" at offset 4); slaves
/// of header version 16 and later name their Kickstart at offset 42. Nothing is
/// asked of a file that is no slave or names no image; never throws.
SlaveKickstarts ReadSlaveKickstarts(std::string_view slave_file);

} // namespace launcher

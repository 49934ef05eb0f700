#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

/// An Amiga icon (".info" file) as the DiskObject layout stores it: a project
/// icon with one 16x2 image of two planes, the default tool and `tool_types`.
std::string MakeIcon(const std::string& default_tool, const std::vector<std::string>& tool_types);

/// A WHDLoad slave as a one-hunk executable: the slave header of `version`,
/// naming its Kickstart (from version 16): none when `kick_names` is empty, the
/// one image, or a table of the images of which any one will do.
std::string MakeSlave(std::uint16_t version, const std::vector<std::string>& kick_names);

} // namespace testing_support

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace scanner {

/// How many of the images that could not be read the box at the end of a scan names.
inline constexpr std::size_t UNREADABLE_NAMED = 10;

/// The box at the end of a scan that went on without the images it could not
/// read: their number, the reasons of the first UNREADABLE_NAMED (each naming
/// its file, as `reasons` hold them) and how many more there are, in lines
/// separated by CR.
std::string UnreadableImagesMessage(const std::vector<std::string>& reasons);

} // namespace scanner

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform::linux_desktop {

/// Images with more pixels than this are refused before any pixel memory is taken.
inline constexpr std::size_t MAX_JPEG_PIXELS = std::size_t { 64 } * 1024 * 1024;

/// The top-left part of a decoded JPEG picture, as 8-bit RGB triples row by row.
struct RgbPicture {
    int image_width = 0; ///< the picture's natural size
    int image_height = 0;
    int width = 0; ///< the part kept: at most the requested area
    int height = 0;
    std::vector<unsigned char> rgb; ///< width * height * 3 bytes, no row padding
};

/// Decodes the whole JPEG file at `path` (so a damaged or cut file is noticed) and
/// keeps its top-left `max_width` x `max_height` pixels. Throws std::runtime_error
/// whose message names the file and libjpeg's own reason (or the system's, when the
/// file cannot be opened); a cut file counts as damaged. Never ends the process.
RgbPicture DecodeJpeg(const std::string& path, int max_width, int max_height);

} // namespace platform::linux_desktop

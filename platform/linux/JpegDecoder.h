#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform::linux_desktop {

/// Pictures with more pixels than this are refused before any pixel memory is
/// taken. The picture area shows 224 x 179 pixels; this is a hundred times that
/// (2048 x 2048), above every Amiga screen mode and any screenshot a game database
/// ships, and bounds the memory and time that one picture can take.
inline constexpr std::size_t MAX_JPEG_PIXELS = std::size_t { 2048 } * 2048;
/// Pictures stored in more scans than this are refused while they are read. A
/// progressive picture made by the usual encoders has about 10 scans; each scan
/// goes over the whole picture again, so a file with thousands of tiny scans would
/// hold the window for many seconds.
inline constexpr int MAX_JPEG_SCANS = 100;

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

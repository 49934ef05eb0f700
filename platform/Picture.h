#pragma once

#include <string>

namespace platform {

/// The 224 x 179 screenshot area of a letter page.
class Picture {
public:
    virtual ~Picture() = default;

    /// Decodes the JPEG file at `path` and shows it at natural size from the
    /// top-left corner, clipped to the area. Throws std::runtime_error naming the
    /// file and the decoder's own message when it cannot be read or decoded; the
    /// picture then keeps what it showed.
    virtual void LoadJpeg(const std::string& path) = 0;
    /// Shows a copy of the default picture ("No Picture availible :(").
    virtual void ShowDefault() = 0;
};

} // namespace platform

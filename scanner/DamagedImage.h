#pragma once

#include <stdexcept>
#include <string>

namespace scanner {

/// A packed disk image (".adz", ".dms") whose content is not what its format
/// promises: the scan shows it as it shows a damaged zip archive, and goes on.
class DamagedImage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A DamagedImage naming the image at `path` and why it cannot be read.
DamagedImage MakeDamagedImage(const std::string& path, const std::string& reason);

} // namespace scanner

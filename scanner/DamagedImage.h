#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace scanner {

/// A packed disk image (".adz", ".dms") whose content is not what its format
/// promises: the scan shows it as it shows a damaged zip archive, and goes on.
class DamagedImage : public std::runtime_error {
public:
    explicit DamagedImage(const std::string& reason, std::optional<std::uint32_t> own_crc = std::nullopt)
        : std::runtime_error(reason)
        , own_crc(own_crc)
    {
    }

    /// The CRC-32 of the file itself, when it was read whole: a ".dms" that
    /// cannot be unpacked is still matched by it, as a DAT of DMS files lists it.
    std::optional<std::uint32_t> own_crc;
};

/// A DamagedImage naming the image at `path` and why it cannot be read, with
/// the `own_crc` of `damage`.
DamagedImage MakeDamagedImage(const std::string& path, const DamagedImage& damage);

} // namespace scanner

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testing_support {

/// `image` (at least 4 bytes) with its last four bytes chosen so that its CRC-32
/// is `crc`.
std::string ForgeCrc(std::string image, std::uint32_t crc);

/// A disk image of `size` bytes (at least 4) whose CRC-32 is `crc`: bytes that
/// depend on `seed`, then four bytes chosen to give that CRC, so that a test can
/// lay out the disks a real DAT lists.
std::string DiskWithCrc(std::uint32_t crc, unsigned seed, std::size_t size = 901120);

} // namespace testing_support

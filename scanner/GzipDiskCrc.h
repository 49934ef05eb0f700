#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scanner {

/// The sizes of the floppy images whose CRC-32 a gzip trailer is trusted for:
/// a double-density disk (80 cylinders, 2 sides, 11 sectors of 512 bytes) and a
/// high-density one (22 sectors).
inline constexpr std::uint32_t DD_DISK_BYTES = 901120;
inline constexpr std::uint32_t HD_DISK_BYTES = 1802240;

/// How a gzip file's disk was identified.
enum class GzipReading {
    Trailer, ///< the CRC-32 stated in the last eight bytes
    Inflated, ///< the CRC-32 of the decompressed members
};

/// The CRC-32 of the disk a gzip file (".adz") holds, with how it was found.
struct GzipDiskCrc {
    std::uint32_t crc = 0;
    GzipReading reading = GzipReading::Trailer;
};

/// Identifies the gzip file `packed`. When it starts with a sound gzip header,
/// its trailer states a floppy's size (DD_DISK_BYTES or HD_DISK_BYTES) and its
/// length is one that a member of that size can have, the trailer's CRC-32 is taken
/// unchecked, as the scan takes a zip directory's; otherwise every member is
/// decompressed (at most `max_disk_bytes` in all) and checked against its
/// trailer, and the CRC-32 of all of them together is returned. Throws
/// DamagedImage with a reason that names no file ("Not a gzip file", ...) when
/// the header is wrong, the data is truncated or corrupt, or holds more.
GzipDiskCrc ReadGzipDiskCrc(std::string_view packed, std::uint64_t max_disk_bytes);

} // namespace scanner

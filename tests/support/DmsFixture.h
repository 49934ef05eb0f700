#pragma once

#include <cstddef>
#include <string>

namespace testing_support {

/// Bytes per DMS track: one cylinder of a double-density disk, both sides of 11
/// sectors of 512 bytes.
inline constexpr std::size_t DMS_TRACK_BYTES = 11264;

/// A DiskMasher file that stores `disk` (a whole number of tracks) uncompressed,
/// track by track, with the file header, the track headers and their CRC-16s and
/// checksums as the format has them, so that `xdms u` unpacks it to `disk`.
std::string StoredDms(const std::string& disk);

} // namespace testing_support

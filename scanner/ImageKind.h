#pragma once

#include <optional>
#include <string_view>

namespace scanner {

/// How the scan reads a disk image it found, loose or as a zip entry.
enum class ImageKind {
    Plain, ///< ".adf", and the WHDLoad archives ".lha" and ".lzx": the CRC-32 of the whole file
    Gzip, ///< ".adz": a gzip'd disk, identified by the CRC-32 of the disk inside
    DiskMasher, ///< ".dms": identified by the CRC-32 of the disk it packs and by its own
};

/// The kind of the image named `name` by its extension, compared without case;
/// nothing when the name is no disk image the scan reads.
std::optional<ImageKind> ImageKindOf(std::string_view name);

} // namespace scanner

#pragma once

#include "platform/DmsUnpacker.h"
#include "platform/FileSystem.h"
#include "scanner/ImageKind.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace scanner {

/// What a disk image is matched by, in this order.
struct ImageCrcs {
    /// The CRC-32 of the disk: of the whole file for a plain image, of the disk
    /// inside for a packed one (of a ".dms" file itself when it cannot be unpacked).
    std::uint32_t crc = 0;
    /// The CRC-32 of a ".dms" file itself, which a DAT of DMS files lists.
    std::optional<std::uint32_t> file_crc;

    bool operator==(const ImageCrcs&) const = default;
};

/// The CRCs of the packed image `packed` (a whole ".adz" or ".dms" file) of
/// `kind`, with `file_crc` its own CRC-32 when known. A ".dms" without `dms` (may
/// be null) is matched by its own CRC-32 alone. Throws DamagedImage with a reason
/// that names no file when it cannot be unpacked.
ImageCrcs PackedImageCrcs(ImageKind kind, std::string_view packed, platform::DmsUnpacker* dms);

/// The CRCs of the loose image at `path`, read as its extension says: a plain
/// image through FileCrc32Between (with `between`, nothing when that gave up),
/// a packed one read whole (at most platform::MAX_EXTRACTED_SIZE) and
/// PackedImageCrcs. 0xFFFFFFFF when no file is there. Throws platform::IoError
/// when it cannot be read and DamagedImage, naming it, when it is damaged.
std::optional<ImageCrcs> ReadImageCrcs(const std::string& path, platform::FileSystem& files, platform::DmsUnpacker* dms,
    const std::function<bool()>& between);

} // namespace scanner

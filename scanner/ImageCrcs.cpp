/*
 * Picks how to read a loose image from its extension: plain images, and paths that are neither
 * file nor folder, go through FileCrc32Between; packed ones are read whole by ReadPacked and
 * handed to PackedImageCrcs, which reads a gzip's disk CRC-32 or unpacks a ".dms" through `dms`.
 * Damage raised without a file name is rethrown naming the path.
 */
#include "scanner/ImageCrcs.h"

#include "platform/ZipReader.h"
#include "scanner/Crc32.h"
#include "scanner/DamagedImage.h"
#include "scanner/FileCrc32.h"
#include "scanner/GzipDiskCrc.h"

#include <memory>

namespace scanner {
namespace {

std::uint32_t CrcOf(std::string_view bytes)
{
    return ~UpdateCrc32(0xFFFFFFFFu, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

/// The whole file at `path`, or nothing when `between` gave up. Throws
/// DamagedImage when it holds more than `max_bytes`.
std::optional<std::string> ReadPacked(
    const std::string& path, platform::FileSystem& files, std::uint64_t max_bytes, const std::function<bool()>& between)
{
    const std::unique_ptr<platform::InputFile> file = files.OpenRead(path);
    std::string bytes;
    for (;;) {
        const std::size_t at = bytes.size();
        // Grows by one block, then shrinks to what was read, so `bytes` never holds unread space
        // between reads.
        bytes.resize(at + CRC_BLOCK_SIZE);
        const std::size_t got = file->Read(reinterpret_cast<unsigned char*>(bytes.data()) + at, CRC_BLOCK_SIZE);
        bytes.resize(at + got);
        // `between` runs after each block, before the size check, so the caller can stop even
        // during a file that is too large.
        if (!between())
            return std::nullopt;
        // Checked after each block, so a file of exactly `max_bytes` passes and only the block
        // that crosses the limit throws.
        if (bytes.size() > max_bytes)
            throw DamagedImage("It is larger than " + std::to_string(max_bytes) + " bytes");
        // A read of zero bytes is the end of the file; the empty block it added was already
        // removed.
        if (got == 0)
            return bytes;
    }
}

} // namespace

ImageCrcs PackedImageCrcs(ImageKind kind, std::string_view packed, platform::DmsUnpacker* dms)
{
    if (kind == ImageKind::Gzip)
        return { ReadGzipDiskCrc(packed, platform::MAX_EXTRACTED_SIZE).crc, std::nullopt };
    if (kind == ImageKind::DiskMasher) {
        const std::uint32_t own = CrcOf(packed);
        if (dms == nullptr)
            return { own, std::nullopt };
        const platform::DmsUnpacked unpacked = dms->Unpack(std::string(packed), platform::MAX_EXTRACTED_SIZE);
        if (!unpacked.error.empty())
            throw DamagedImage(unpacked.error, own);
        return { CrcOf(unpacked.disk), own };
    }
    return { CrcOf(packed), std::nullopt };
}

std::optional<ImageCrcs> ReadImageCrcs(const std::string& path, platform::FileSystem& files, platform::DmsUnpacker* dms,
    const std::function<bool()>& between)
{
    const std::optional<ImageKind> kind = ImageKindOf(path);
    if (!kind || *kind == ImageKind::Plain || (!files.IsFile(path) && !files.IsFolder(path))) {
        const std::optional<std::uint32_t> crc = FileCrc32Between(path, files, between);
        return crc ? std::optional<ImageCrcs>(ImageCrcs { *crc, std::nullopt }) : std::nullopt;
    }
    try {
        const std::optional<std::string> packed = ReadPacked(path, files, platform::MAX_EXTRACTED_SIZE, between);
        if (!packed)
            return std::nullopt;
        return PackedImageCrcs(*kind, *packed, dms);
    } catch (const DamagedImage& damage) {
        // PackedImageCrcs names no file, so the path is added here.
        throw MakeDamagedImage(path, damage);
    }
}

} // namespace scanner

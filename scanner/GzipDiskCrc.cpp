#include "scanner/GzipDiskCrc.h"

#include "scanner/Crc32.h"
#include "scanner/DamagedImage.h"

#include <zlib.h>

#include <memory>

namespace scanner {
namespace {

constexpr unsigned char FLAG_HEADER_CRC = 0x02;
constexpr unsigned char FLAG_EXTRA = 0x04;
constexpr unsigned char FLAG_NAME = 0x08;
constexpr unsigned char FLAG_COMMENT = 0x10;
constexpr unsigned char FLAGS_RESERVED = 0xE0;
constexpr std::size_t FIXED_HEADER_BYTES = 10;
constexpr std::size_t TRAILER_BYTES = 8;

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

/// The length of the gzip member header at the start of `bytes`. Throws
/// DamagedImage when it is no such header or does not end inside `bytes`.
std::size_t HeaderLength(std::string_view bytes)
{
    const DamagedImage truncated("The file is truncated");
    if (bytes.size() < 3)
        throw bytes == std::string_view("\x1F\x8B", bytes.size()) ? truncated : DamagedImage("Not a gzip file");
    const auto flags = bytes.size() > 3 ? static_cast<unsigned char>(bytes[3]) : 0;
    if (static_cast<unsigned char>(bytes[0]) != 0x1F || static_cast<unsigned char>(bytes[1]) != 0x8B
        || bytes[2] != Z_DEFLATED || (flags & FLAGS_RESERVED) != 0)
        throw DamagedImage("Not a gzip file");
    std::size_t at = FIXED_HEADER_BYTES;
    if ((flags & FLAG_EXTRA) != 0) {
        if (bytes.size() < at + 2)
            throw truncated;
        at += 2 + (static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8)
            + static_cast<unsigned char>(bytes[at]);
    }
    for (const unsigned char text_flag : { FLAG_NAME, FLAG_COMMENT }) {
        if ((flags & text_flag) == 0)
            continue;
        const std::size_t end = at < bytes.size() ? bytes.find('\0', at) : std::string_view::npos;
        if (end == std::string_view::npos)
            throw truncated;
        at = end + 1;
    }
    if ((flags & FLAG_HEADER_CRC) != 0)
        at += 2;
    if (at > bytes.size())
        throw truncated;
    return at;
}

/// The most a deflate stream of `size` bytes takes, as zlib bounds it: a
/// larger file holds more than one member of that size, or something after it.
std::uint64_t DeflateBound(std::uint64_t size)
{
    return size + (size >> 12) + (size >> 14) + (size >> 25) + 13;
}

GzipDiskCrc Inflate(std::string_view packed, std::uint64_t max_disk_bytes)
{
    z_stream stream {};
    // 16 + 15: a gzip wrapper with the largest window; zlib checks each member's
    // header, CRC-32 and size itself.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw DamagedImage("Out of memory");
    const std::unique_ptr<z_stream, int (*)(z_stream*)> owner(&stream, inflateEnd);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());

    constexpr std::size_t BLOCK = 65536;
    const auto block = std::make_unique_for_overwrite<unsigned char[]>(BLOCK);
    std::uint32_t crc = 0xFFFFFFFFu;
    std::uint64_t total = 0;
    for (;;) {
        stream.next_out = block.get();
        stream.avail_out = BLOCK;
        const int status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t got = BLOCK - stream.avail_out;
        total += got;
        if (total > max_disk_bytes)
            throw DamagedImage("It holds more than " + std::to_string(max_disk_bytes) + " bytes");
        crc = UpdateCrc32(crc, block.get(), got);
        if (status == Z_STREAM_END) {
            if (stream.avail_in == 0)
                break;
            // Members written one after the other (cat a.gz b.gz) hold one
            // disk, as gzip itself unpacks them.
            inflateReset(&stream);
            continue;
        }
        if (status == Z_DATA_ERROR)
            throw DamagedImage(
                std::string("The data is corrupt (") + (stream.msg ? stream.msg : "no reason given") + ")");
        if (status == Z_MEM_ERROR)
            throw DamagedImage("Out of memory");
        if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && got == 0))
            throw DamagedImage("The file is truncated");
        if (status != Z_OK)
            throw DamagedImage("The data is corrupt (zlib status " + std::to_string(status) + ")");
    }
    return { ~crc, GzipReading::Inflated };
}

} // namespace

GzipDiskCrc ReadGzipDiskCrc(std::string_view packed, std::uint64_t max_disk_bytes)
{
    const std::size_t header = HeaderLength(packed);
    if (packed.size() >= header + TRAILER_BYTES) {
        const std::uint32_t stated_size = LittleEndian32(packed, packed.size() - 4);
        const bool floppy = stated_size == DD_DISK_BYTES || stated_size == HD_DISK_BYTES;
        // Deflate packs at most 1032 bytes into one: a shorter file cannot hold a floppy.
        const std::uint64_t data_bytes = packed.size() - header - TRAILER_BYTES;
        if (floppy && stated_size <= max_disk_bytes && data_bytes <= DeflateBound(stated_size)
            && data_bytes >= stated_size / 1032)
            return { LittleEndian32(packed, packed.size() - TRAILER_BYTES), GzipReading::Trailer };
    }
    return Inflate(packed, max_disk_bytes);
}

} // namespace scanner

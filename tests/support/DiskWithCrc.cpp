#include "tests/support/DiskWithCrc.h"

#include "scanner/Crc32.h"

#include <array>
#include <stdexcept>

namespace testing_support {
namespace {

std::array<std::uint32_t, 256> CrcTable()
{
    std::array<std::uint32_t, 256> table {};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        table[i] = value;
    }
    return table;
}

/// The table index whose entry has `top` as its highest byte; the highest
/// bytes of the CRC-32 table are all different.
std::uint32_t IndexOfTop(const std::array<std::uint32_t, 256>& table, std::uint32_t top)
{
    for (std::uint32_t i = 0; i < 256; ++i) {
        if (table[i] >> 24 == top)
            return i;
    }
    throw std::logic_error("no CRC table entry with that highest byte");
}

} // namespace

std::string ForgeCrc(std::string image, std::uint32_t crc)
{
    const std::size_t size = image.size();
    if (size < 4)
        throw std::logic_error("an image of fewer than four bytes cannot be given a CRC");
    const auto* bytes = reinterpret_cast<const unsigned char*>(image.data());
    const std::uint32_t before = scanner::UpdateCrc32(0xFFFFFFFFu, bytes, size - 4);
    // After four more bytes the register holds only the four table entries they
    // pick: T[i3] ^ T[i2] >> 8 ^ T[i1] >> 16 ^ T[i0] >> 24. The entries are found
    // from the highest byte down, then the bytes that pick them from `before`.
    const std::array<std::uint32_t, 256> table = CrcTable();
    std::uint32_t rest = ~crc;
    std::array<std::uint32_t, 4> picks {};
    for (int step = 3; step >= 0; --step) {
        const int shift = 8 * (3 - step);
        picks[static_cast<std::size_t>(step)] = IndexOfTop(table, (rest >> (24 - shift)) & 0xFF);
        rest ^= table[picks[static_cast<std::size_t>(step)]] >> shift;
    }
    std::uint32_t reg = before;
    for (std::size_t step = 0; step < 4; ++step) {
        image[size - 4 + step] = static_cast<char>((reg ^ picks[step]) & 0xFF);
        reg = (reg >> 8) ^ table[picks[step]];
    }
    if (~scanner::UpdateCrc32(0xFFFFFFFFu, bytes, size) != crc)
        throw std::logic_error("the forged disk image misses its CRC");
    return image;
}

std::string DiskWithCrc(std::uint32_t crc, unsigned seed, std::size_t size)
{
    std::string image(size, '\0');
    std::uint32_t state = seed * 2654435761u + 1;
    for (char& byte : image) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return ForgeCrc(std::move(image), crc);
}

} // namespace testing_support

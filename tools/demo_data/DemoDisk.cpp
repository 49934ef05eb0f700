/*
 * Builds deterministic demo floppy images. DemoDiskImage starts from a zeroed ADF_SIZE buffer and
 * puts a label in block 1. Xorshift noise, seeded by FNV-1a of that label, follows right after the
 * boot block, and each track from 2 on gets a text marker. WriteBootBlock runs last, so its
 * checksum covers the finished label. Crc32Of gives the CRC that the archives and the database
 * record.
 */
#include "tools/demo_data/DemoDisk.h"

#include "scanner/Crc32.h"
#include "tools/demo_data/BootBlock.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace tools {

namespace {

// 11 sectors of 512 bytes make 5632 bytes per track, so ADF_SIZE / TRACK_SIZE is 160. Boot block,
// label and noise fill 9216 bytes, which lies inside tracks 0 and 1 (11264 bytes), so the markers
// start at track 2.
constexpr std::size_t TRACK_SIZE = 11 * 512;
constexpr std::size_t LABEL_BEGIN = BLOCK_SIZE;
constexpr std::size_t NOISE_BEGIN = BOOT_BLOCK_SIZE;
constexpr std::size_t NOISE_SIZE = 8 * 1024;

// FNV-1a, to seed the noise from the name and the disk number.
std::uint64_t Seed(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    // An xorshift state of zero would stay zero, so a zero hash becomes 1.
    return hash ? hash : 1;
}

void Put(std::vector<std::uint8_t>& bytes, std::size_t offset, const std::string& text)
{
    std::memcpy(bytes.data() + offset, text.data(), text.size());
}

} // namespace

std::uint16_t DemoDiskColour(std::size_t game_index, int disk)
{
    static constexpr std::uint16_t HUES[]
        = { 0xF00, 0xF80, 0xFF0, 0x8F0, 0x0F0, 0x0F8, 0x0FF, 0x08F, 0x00F, 0x80F, 0xF0F, 0xF08 };
    constexpr std::size_t HUE_COUNT = std::size(HUES);
    // The index is game + 3 * step + step / 4, modulo 12. For game 0, disks 1 to 4 give 0, 3, 6
    // and 9. Disk 5 gives 12 + 1 = 13, which is 1 modulo 12, so it gets 0xF80.
    const std::size_t step = static_cast<std::size_t>(disk - 1);
    return HUES[(game_index + 3 * step + step / 4) % HUE_COUNT];
}

std::vector<std::uint8_t> DemoDiskImage(const std::string& game_name, int disk, int disks, std::uint16_t colour)
{
    std::vector<std::uint8_t> bytes(ADF_SIZE, 0);
    const std::string label = "ZARVO DEMO DISK|" + game_name + "|" + std::to_string(disk) + "/" + std::to_string(disks);
    Put(bytes, LABEL_BEGIN, label);

    // xorshift64: cheap, deterministic noise that makes each image's CRC its own.
    std::uint64_t state = Seed(label);
    for (std::size_t i = 0; i < NOISE_SIZE; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Each noise byte takes the top 8 bits of the state.
        bytes[NOISE_BEGIN + i] = static_cast<std::uint8_t>(state >> 56);
    }

    for (std::size_t track = 2; track < ADF_SIZE / TRACK_SIZE; ++track) {
        char marker[32];
        std::snprintf(marker, sizeof marker, "TRACK %03zu", track);
        Put(bytes, track * TRACK_SIZE, marker);
    }
    WriteBootBlock(bytes, colour);
    return bytes;
}

std::uint32_t Crc32Of(const std::vector<std::uint8_t>& bytes)
{
    // CRC-32 with an all-ones preset and a final inversion, as in zip.
    return ~scanner::UpdateCrc32(0xFFFFFFFFu, bytes.data(), bytes.size());
}

} // namespace tools

#include "tests/support/DmsFixture.h"

#include <cstdint>

namespace testing_support {
namespace {

/// The CRC-16 DMS uses (polynomial 0x8005, bits reflected, starting at 0).
std::uint16_t Crc16(const std::string& bytes, std::size_t begin, std::size_t end)
{
    std::uint16_t crc = 0;
    for (std::size_t i = begin; i < end; ++i) {
        crc ^= static_cast<unsigned char>(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                                 : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

/// Writes `value` big-endian in `bytes` bytes at `at`.
void Put(std::string& text, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        text[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * (bytes - 1 - i)));
}

} // namespace

std::string StoredDms(const std::string& disk)
{
    constexpr std::size_t FILE_HEADER = 56;
    constexpr std::size_t TRACK_HEADER = 20;
    const std::size_t tracks = disk.size() / DMS_TRACK_BYTES;
    std::string file(FILE_HEADER, '\0');
    file.replace(0, 4, "DMS!");
    Put(file, 16, 0, 2); // the lowest track
    Put(file, 18, static_cast<std::uint32_t>(tracks - 1), 2); // the highest
    Put(file, 20, static_cast<std::uint32_t>(tracks * (DMS_TRACK_BYTES + TRACK_HEADER)), 4); // packed
    Put(file, 24, static_cast<std::uint32_t>(disk.size()), 4); // unpacked
    Put(file, 50, 1, 2); // the disk type: AmigaOS OFS
    Put(file, 52, 0, 2); // the compression mode: none
    Put(file, 54, Crc16(file, 4, 54), 2);
    for (std::size_t track = 0; track < tracks; ++track) {
        const std::string data = disk.substr(track * DMS_TRACK_BYTES, DMS_TRACK_BYTES);
        std::uint32_t sum = 0;
        for (const char byte : data)
            sum += static_cast<unsigned char>(byte);
        std::string header(TRACK_HEADER, '\0');
        header.replace(0, 2, "TR");
        Put(header, 2, static_cast<std::uint32_t>(track), 2);
        // Packed, run-length and unpacked lengths are all the track's.
        for (const std::size_t at : { 6, 8, 10 })
            Put(header, at, DMS_TRACK_BYTES, 2);
        header[12] = 0; // flags
        header[13] = 0; // the compression mode: none
        Put(header, 14, sum & 0xFFFF, 2);
        Put(header, 16, Crc16(data, 0, data.size()), 2);
        Put(header, 18, Crc16(header, 0, 18), 2);
        file += header + data;
    }
    return file;
}

} // namespace testing_support

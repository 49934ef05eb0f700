#include "dat/PictureIds.h"

#include <cstdint>

namespace dat {
namespace {

constexpr std::uint64_t TAIL_VALUES = 36 * 36 * 36 * 36;
constexpr std::uint64_t ID_VALUES = 26 * TAIL_VALUES;
constexpr char DIGITS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string IdText(std::uint64_t value)
{
    std::string id(5, ' ');
    id[0] = static_cast<char>('A' + value / TAIL_VALUES);
    std::uint64_t tail = value % TAIL_VALUES;
    for (int i = 4; i >= 1; --i) {
        id[static_cast<std::size_t>(i)] = DIGITS[tail % 36];
        tail /= 36;
    }
    return id;
}

constexpr std::size_t DISK_RECORD = 12;
constexpr std::size_t CRC_LENGTH = 8;

/// FNV-1a, 64 bits, over the CRC fields: fixed by definition, so ids do not change
/// between builds, nor with the configuration number.
std::uint64_t HashOf(const std::string& disk_records)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (std::size_t record = 0; record + CRC_LENGTH <= disk_records.size(); record += DISK_RECORD) {
        for (std::size_t i = record; i < record + CRC_LENGTH; ++i) {
            hash ^= static_cast<unsigned char>(disk_records[i]);
            hash *= 1099511628211ULL;
        }
    }
    return hash;
}

} // namespace

std::string PictureIdFor(const std::string& disk_records, const std::unordered_set<std::string>& taken)
{
    std::uint64_t value = HashOf(disk_records) % ID_VALUES;
    std::string id = IdText(value);
    while (taken.count(id) != 0) {
        value = (value + 1) % ID_VALUES;
        id = IdText(value);
    }
    return id;
}

} // namespace dat

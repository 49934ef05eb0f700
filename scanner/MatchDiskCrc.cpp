#include "scanner/MatchDiskCrc.h"

#include "data/GameEntry.h"

#include <algorithm>

namespace scanner {
namespace {

constexpr std::size_t REMAINDER_LIMIT = 100;
constexpr std::size_t SINGLE_DISK_REMAINDER = 15;
constexpr std::size_t LAST_DISK_REMAINDER = 17;

} // namespace

std::string DiskNumberOf(const std::string& disk_count_field, std::size_t remainder_length)
{
    if (disk_count_field != "02" && disk_count_field != "03" && disk_count_field != "04")
        return {};
    const std::size_t disks = static_cast<std::size_t>(disk_count_field[1] - '0');
    if (remainder_length < LAST_DISK_REMAINDER
        || (remainder_length - LAST_DISK_REMAINDER) % data::DISK_RECORD_LENGTH != 0)
        return {};
    const std::size_t records_behind = (remainder_length - LAST_DISK_REMAINDER) / data::DISK_RECORD_LENGTH;
    if (records_behind >= disks)
        return {};
    return std::string(1, static_cast<char>('0' + disks - records_behind));
}

void RecordCrcHit(const std::string& line, std::size_t position, const std::string& location, std::string& disk_number,
    const DiskRecorder& record)
{
    const std::size_t remainder_length = std::min(line.size() - position, REMAINDER_LIMIT);
    const std::string game_name = line.substr(0, line.find('='));
    const std::string section = data::SectionLetter(game_name);
    if (remainder_length == SINGLE_DISK_REMAINDER) {
        record(section, game_name, location);
        return;
    }
    if (remainder_length < SINGLE_DISK_REMAINDER)
        return;
    // A length that fits no valid layout records nothing, rather than a disk
    // under the number some earlier game left behind.
    const std::string number = DiskNumberOf(line.substr(position + 10, 2), remainder_length);
    if (number.empty())
        return;
    disk_number = number;
    record(section, game_name + disk_number, location);
}

void MatchDiskCrc(const std::vector<std::string>& boxcrc, const std::string& crc_text, const std::string& location,
    std::string& disk_number, const DiskRecorder& record)
{
    for (const std::string& line : boxcrc) {
        const std::size_t position = line.find(crc_text);
        if (position != std::string::npos)
            RecordCrcHit(line, position, location, disk_number, record);
    }
}

void MatchDiskCrc(const CrcIndex& index, const std::string& crc_text, const std::string& location,
    std::string& disk_number, const DiskRecorder& record)
{
    for (const CrcHit& hit : index.Find(crc_text))
        RecordCrcHit(index.Lines()[hit.line], hit.position, location, disk_number, record);
}

} // namespace scanner

#include "scanner/MatchDiskCrc.h"

#include "data/GameEntry.h"
#include "data/SectionLetter.h"

namespace scanner {
namespace {

const std::size_t SINGLE_DISK_REMAINDER = data::EntryLength(1);

} // namespace

void RecordCrcHit(const std::string& line, std::size_t position, const std::string& location, std::string& disk_number,
    const DiskRecorder& record)
{
    // The whole remainder counts: a length beyond the longest entry fits no layout,
    // as one cut to a fixed limit would not.
    const std::size_t remainder_length = line.size() - position;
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
    const int disk = data::DiskOfRemainder(
        std::string_view(line).substr(
            position + data::CRC_FIELD_LENGTH + data::CONFIG_FIELD_LENGTH, data::DISK_COUNT_FIELD_LENGTH),
        remainder_length);
    if (disk == 0)
        return;
    disk_number = std::to_string(disk);
    record(section, data::DiskKey(game_name, disk), location);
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

#pragma once

#include "scanner/CrcIndex.h"

#include <functional>
#include <string>
#include <vector>

namespace scanner {

/// Where a matched disk goes: the collection section, the key (game name or disk
/// key) and the disk location.
using DiskRecorder
    = std::function<void(const std::string& section, const std::string& key, const std::string& location)>;

/// Records one database line that holds the found CRC text at `position`: a
/// remainder of 15 characters is a single-disk game, a longer one with a valid
/// disk count field and length (data::DiskOfRemainder) the disk `disk_number`
/// (updated, "1" to "20") of a multi-disk game; anything else records nothing.
void RecordCrcHit(const std::string& line, std::size_t position, const std::string& location, std::string& disk_number,
    const DiskRecorder& record);

/// Records the found disk for every line of `boxcrc` that holds `crc_text`, in
/// line order, one plain substring search per line.
void MatchDiskCrc(const std::vector<std::string>& boxcrc, const std::string& crc_text, const std::string& location,
    std::string& disk_number, const DiskRecorder& record);

/// The same records in the same order, looked up through an index over the lines.
void MatchDiskCrc(const CrcIndex& index, const std::string& crc_text, const std::string& location,
    std::string& disk_number, const DiskRecorder& record);

} // namespace scanner

#pragma once

#include "data/CrcText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace data {

/// Names of the files that lie in the program folder.
inline constexpr const char* GAME_DATABASE_FILE = "zarvo.dat";
inline constexpr const char* COLLECTION_FILE = "zarvo.sav";
/// The folder of the games' screenshots, "<picture id>.jpg" each.
inline constexpr const char* PICTURE_FOLDER = "pic";

/// The layout of a game entry: per disk its CRC text (see CrcText.h), its 2-digit
/// configuration number and, in a game of several disks, the 2-digit disk count;
/// then the 5-character picture id.
inline constexpr std::size_t CRC_FIELD_LENGTH = CRC_TEXT_LENGTH;
inline constexpr std::size_t CONFIG_FIELD_LENGTH = 2;
inline constexpr std::size_t DISK_RECORD_LENGTH = 12; ///< a disk's fields in a game of several disks

/// The number of disks a game entry describes by its length (15, 29, 41, 53 give
/// 1 to 4); 0 for any other length, which is no valid entry.
int DiskCount(const std::string& entry);

/// Characters 9 and 10 of an entry: its configuration number; fewer or none when
/// the entry is shorter.
std::string ConfigNumber(const std::string& entry);

/// The CRC-32 in the CRC field of disk `disk` (1 to 4); nothing when the entry
/// has no such disk or the field is no CRC text of upper-case digits.
std::optional<std::uint32_t> DiskCrc(const std::string& entry, int disk);

/// The picture id: the last five characters, or the whole entry when shorter.
std::string PictureId(const std::string& entry);

/// The collection key of disk `disk` (1 to 4) of a multi-disk game.
std::string DiskKey(const std::string& game_name, int disk);

/// A disk location that points into a zip archive: entry file name "*" archive path.
struct ArchiveReference {
    std::string entry_name;
    std::string archive_path;
};

/// Splits a disk location at its first "*"; nothing when it holds none.
std::optional<ArchiveReference> SplitArchiveReference(const std::string& location);

/// The decimal value of `text` as the catalogue and launcher read configuration
/// numbers. Throws std::invalid_argument with a message naming the text when it is
/// not a decimal number.
int ParseDecimal(const std::string& text);

} // namespace data

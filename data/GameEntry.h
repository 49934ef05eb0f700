#pragma once

#include "data/CrcText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
inline constexpr std::size_t DISK_COUNT_FIELD_LENGTH = 2;
inline constexpr std::size_t DISK_RECORD_LENGTH = 12; ///< a disk's fields in a game of several disks
inline constexpr std::size_t PICTURE_FIELD_LENGTH = 5;

/// The most disks a game entry holds: the first four go into the drives, and a
/// game of five or more hands all of them to the emulator's swap list, which
/// holds twenty.
inline constexpr int MAX_DISKS = 20;
/// The most disks that go into drives, one per drive.
inline constexpr int DRIVE_COUNT = 4;

/// The length of the entry of a game of `disks` disks: 15 for one, 12 * disks + 5
/// for 2 to MAX_DISKS (29, 41, 53, ..., 245); 0 for any other count.
std::size_t EntryLength(int disks);

/// The entry of a game whose disks have the CRC-32s `crcs` (1 to MAX_DISKS, in
/// disk order): each disk's CRC text and `config_number`, in a game of several
/// disks also its DiskCountField, then `picture_id`.
std::string MakeGameEntry(
    const std::vector<std::uint32_t>& crcs, const std::string& config_number, const std::string& picture_id);

/// The number of disks a game entry describes by its length (EntryLength); 0 for
/// any other length, which is no valid entry.
int DiskCount(const std::string& entry);

/// The disk count field of every disk record of a game of `disks` disks: "02" to
/// "20"; empty for a single disk, whose entry has none.
std::string DiskCountField(int disks);

/// Which disk of its game a CRC found in a database line is, from the remainder
/// of the line behind the CRC's first character: a game of n disks (its disk
/// count field, "02" to "20") spans 12 * (n - k + 1) + 5 characters from the CRC
/// of disk k to the end. 0 when the field is no disk count of 2 to MAX_DISKS or
/// the length fits no disk of it.
int DiskOfRemainder(std::string_view disk_count_field, std::size_t remainder_length);

/// Characters 9 and 10 of an entry: its configuration number; fewer or none when
/// the entry is shorter.
std::string ConfigNumber(const std::string& entry);

/// The CRC-32 in the CRC field of disk `disk` (1 to DiskCount); nothing when the entry
/// has no such disk or the field is no CRC text of upper-case digits.
std::optional<std::uint32_t> DiskCrc(const std::string& entry, int disk);

/// The picture id: the last five characters, or the whole entry when shorter.
std::string PictureId(const std::string& entry);

/// The collection key of disk `disk` (1 to MAX_DISKS) of a multi-disk game: the
/// game name followed by the disk number in decimal ("Example2", "Example12").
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

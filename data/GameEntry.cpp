/*
 * Builds and takes apart the fixed-width game entries of the game database. A single disk's entry
 * is its CRC text, its configuration number and a picture id; a game of several disks repeats one
 * 12-character record per disk, adding the 2-digit disk count, before the picture id. The length
 * alone tells how many disks an entry holds, and every field is found at an offset derived from
 * it. The helpers for collection keys, zip archive locations and decimal configuration numbers
 * work on the same stored text.
 */
#include "data/GameEntry.h"

#include <stdexcept>

namespace data {

std::size_t EntryLength(int disks)
{
    if (disks == 1)
        return CRC_FIELD_LENGTH + CONFIG_FIELD_LENGTH + PICTURE_FIELD_LENGTH;
    if (disks < 2 || disks > MAX_DISKS)
        return 0;
    return DISK_RECORD_LENGTH * static_cast<std::size_t>(disks) + PICTURE_FIELD_LENGTH;
}

std::string MakeGameEntry(
    const std::vector<std::uint32_t>& crcs, const std::string& config_number, const std::string& picture_id)
{
    const int disks = static_cast<int>(crcs.size());
    const std::string count_field = DiskCountField(disks);
    std::string entry;
    // Only a hint: the actual length follows from `config_number` and `picture_id`, and matches
    // EntryLength only when they are 2 and 5 characters.
    entry.reserve(EntryLength(disks));
    for (const std::uint32_t crc : crcs)
        entry += CrcText(crc) + config_number + count_field;
    return entry + picture_id;
}

int DiskCount(const std::string& entry)
{
    if (entry.size() == EntryLength(1))
        return 1;
    // A 15-character entry cannot be taken for a multi-disk one, whose shortest is 29; a
    // 17-character entry is neither and gives 0, and 257 characters would be 21 disks, so it also
    // gives 0.
    if (entry.size() < EntryLength(2) || (entry.size() - PICTURE_FIELD_LENGTH) % DISK_RECORD_LENGTH != 0)
        return 0;
    const std::size_t disks = (entry.size() - PICTURE_FIELD_LENGTH) / DISK_RECORD_LENGTH;
    return disks <= static_cast<std::size_t>(MAX_DISKS) ? static_cast<int>(disks) : 0;
}

std::string DiskCountField(int disks)
{
    if (disks < 2 || disks > MAX_DISKS)
        return {};
    // Two digits, zero-padded: 2 gives "02" and 12 gives "12".
    return { static_cast<char>('0' + disks / 10), static_cast<char>('0' + disks % 10) };
}

int DiskOfRemainder(std::string_view disk_count_field, std::size_t remainder_length)
{
    if (disk_count_field.size() != DISK_COUNT_FIELD_LENGTH || disk_count_field[0] < '0' || disk_count_field[0] > '9'
        || disk_count_field[1] < '0' || disk_count_field[1] > '9')
        return 0;
    const int disks = (disk_count_field[0] - '0') * 10 + (disk_count_field[1] - '0');
    if (disks < 2 || disks > MAX_DISKS)
        return 0;
    // The last disk's record and the picture id stand behind the CRC of disk n;
    // each earlier disk adds one record.
    const std::size_t last_disk_remainder = DISK_RECORD_LENGTH + PICTURE_FIELD_LENGTH;
    // For a 3-disk game, a remainder of 29 leaves (29 - 17) / 12 = 1 record behind, so the CRC is
    // disk 3 - 1 = 2.
    if (remainder_length < last_disk_remainder || (remainder_length - last_disk_remainder) % DISK_RECORD_LENGTH != 0)
        return 0;
    const std::size_t records_behind = (remainder_length - last_disk_remainder) / DISK_RECORD_LENGTH;
    // A remainder that would put the CRC before disk 1 fits no disk: in a 2-disk game, 41 gives 2
    // records behind and is refused.
    if (records_behind >= static_cast<std::size_t>(disks))
        return 0;
    return disks - static_cast<int>(records_behind);
}

std::string ConfigNumber(const std::string& entry)
{
    // Offset 8 is just past the first disk's CRC field, so this is the first disk's number; a
    // 9-character text yields one character.
    return entry.size() > 8 ? entry.substr(8, 2) : std::string();
}

std::optional<std::uint32_t> DiskCrc(const std::string& entry, int disk)
{
    if (disk < 1 || disk > DiskCount(entry))
        return std::nullopt;
    // Disk k's record starts at 12 * (k - 1); a single disk's CRC starts at 0 as well. The strict
    // parser refuses lower-case digits.
    return ParseCrcText(
        std::string_view(entry).substr(DISK_RECORD_LENGTH * static_cast<std::size_t>(disk - 1), CRC_FIELD_LENGTH));
}

std::string PictureId(const std::string& entry)
{
    // Offsets from the end, so it works for any disk count.
    return entry.size() <= PICTURE_FIELD_LENGTH ? entry : entry.substr(entry.size() - PICTURE_FIELD_LENGTH);
}

std::string DiskKey(const std::string& game_name, int disk)
{
    // Plain concatenation, so "Example1" with disk 2 and "Example" with disk 12 give the same key;
    // ResolveCollectionKey tells them apart through the database.
    return game_name + std::to_string(disk);
}

std::optional<ArchiveReference> SplitArchiveReference(const std::string& location)
{
    const std::size_t star = location.find('*');
    if (star == std::string::npos)
        return std::nullopt;
    // Both parts may be empty: "a.adf*b.zip" gives entry "a.adf" and archive "b.zip", and "*"
    // gives two empty strings.
    return ArchiveReference { location.substr(0, star), location.substr(star + 1) };
}

int ParseDecimal(const std::string& text)
{
    // Accepts what a strict integer conversion accepts: an optional sign and digits.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A lone sign, or empty text, has no digits and is refused; leading zeros are accepted, so
    // "007" gives 7.
    if (i == text.size())
        throw std::invalid_argument("'" + text + "' is not a valid integer value");
    long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            throw std::invalid_argument("'" + text + "' is not a valid integer value");
        value = value * 10 + (text[i] - '0');
        // Checked after every digit, so the value never passes 1,000,000,000 and fits an int:
        // "1000000000" is accepted, "1000000001" throws.
        if (value > 1000000000L)
            throw std::invalid_argument("'" + text + "' is not a valid integer value");
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace data

#include "data/GameEntry.h"

#include <stdexcept>

namespace data {

int DiskCount(const std::string& entry)
{
    switch (entry.size()) {
    case 15:
        return 1;
    case 29:
        return 2;
    case 41:
        return 3;
    case 53:
        return 4;
    default:
        return 0;
    }
}

std::string ConfigNumber(const std::string& entry)
{
    return entry.size() > 8 ? entry.substr(8, 2) : std::string();
}

std::optional<std::uint32_t> DiskCrc(const std::string& entry, int disk)
{
    if (disk < 1 || disk > DiskCount(entry))
        return std::nullopt;
    return ParseCrcText(
        std::string_view(entry).substr(DISK_RECORD_LENGTH * static_cast<std::size_t>(disk - 1), CRC_FIELD_LENGTH));
}

std::string PictureId(const std::string& entry)
{
    return entry.size() <= 5 ? entry : entry.substr(entry.size() - 5);
}

std::string DiskKey(const std::string& game_name, int disk)
{
    return game_name + static_cast<char>('0' + disk);
}

std::optional<ArchiveReference> SplitArchiveReference(const std::string& location)
{
    const std::size_t star = location.find('*');
    if (star == std::string::npos)
        return std::nullopt;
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
    if (i == text.size())
        throw std::invalid_argument("'" + text + "' is not a valid integer value");
    long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            throw std::invalid_argument("'" + text + "' is not a valid integer value");
        value = value * 10 + (text[i] - '0');
        if (value > 1000000000L)
            throw std::invalid_argument("'" + text + "' is not a valid integer value");
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace data

#include "dat/PictureIds.h"

#include "dat/CrcText.h"

#include <optional>

namespace dat {
namespace {

constexpr std::uint32_t TAIL_VALUES = 36 * 36 * 36 * 36;
constexpr std::uint32_t ID_VALUES = 26 * TAIL_VALUES;
constexpr std::string_view DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string IdText(std::uint32_t value)
{
    std::string id(PICTURE_ID_LENGTH, 'A');
    id[0] = static_cast<char>('A' + value / TAIL_VALUES);
    std::uint32_t tail = value % TAIL_VALUES;
    for (std::size_t i = PICTURE_ID_LENGTH - 1; i >= 1; --i) {
        id[i] = DIGITS[tail % 36];
        tail /= 36;
    }
    return id;
}

/// The value of an id text of the form IdText() writes; nothing for any other.
std::optional<std::uint32_t> IdValue(std::string_view id)
{
    if (id.size() != PICTURE_ID_LENGTH || id[0] < 'A' || id[0] > 'Z')
        return std::nullopt;
    std::uint32_t tail = 0;
    for (const char c : id.substr(1)) {
        const std::size_t digit = DIGITS.find(c);
        if (digit == std::string_view::npos)
            return std::nullopt;
        tail = tail * 36 + static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::uint32_t>(id[0] - 'A') * TAIL_VALUES + tail;
}

/// FNV-1a, 64 bits, over the CRC fields as the entry writes them: fixed by
/// definition, so ids do not change between builds, nor with the configuration number.
std::uint32_t Drawn(const std::vector<std::uint32_t>& crcs)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const std::uint32_t crc : crcs) {
        for (const char c : CrcText(crc)) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
    }
    return static_cast<std::uint32_t>(hash % ID_VALUES);
}

std::uint32_t After(std::uint32_t value)
{
    return (value + 1) % ID_VALUES;
}

} // namespace

void PictureIds::Take(std::string_view id)
{
    if (const std::optional<std::uint32_t> value = IdValue(id))
        Mark(*value);
}

std::string PictureIds::Give(const std::vector<std::uint32_t>& crcs)
{
    const std::uint32_t value = FreeFrom(Drawn(crcs));
    Mark(value);
    return IdText(value);
}

std::uint32_t PictureIds::FreeFrom(std::uint32_t value)
{
    std::vector<std::uint32_t> passed;
    for (auto link = look_on_.find(value); link != look_on_.end(); link = look_on_.find(value)) {
        passed.push_back(value);
        value = link->second;
    }
    for (const std::uint32_t taken : passed)
        look_on_[taken] = value;
    return value;
}

void PictureIds::Mark(std::uint32_t value)
{
    // A value taken already keeps its link, which may reach further.
    look_on_.try_emplace(value, After(value));
}

} // namespace dat

#include "dat/PictureIds.h"

#include <bit>
#include <cstring>

namespace dat {
namespace {

constexpr std::uint32_t TAIL_VALUES = 36 * 36 * 36 * 36;
constexpr std::uint32_t ID_VALUES = 26 * TAIL_VALUES;
constexpr char DIGITS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

/// The place of byte `index` of a number's memory in the number.
constexpr int ByteShift(std::size_t index)
{
    return 8 * static_cast<int>(std::endian::native == std::endian::little ? index : 7 - index);
}

PictureIds::Id IdText(std::uint32_t value)
{
    // Put together in a number and stored at once: five bytes stored one by one and
    // read back as one word, as the id is returned, would stall the processor.
    std::uint32_t tail = value % TAIL_VALUES;
    std::uint64_t text = static_cast<std::uint64_t>('A' + value / TAIL_VALUES) << ByteShift(0);
    for (std::size_t i = PICTURE_ID_LENGTH - 1; i >= 1; --i) {
        text |= static_cast<std::uint64_t>(static_cast<unsigned char>(DIGITS[tail % 36])) << ByteShift(i);
        tail /= 36;
    }
    PictureIds::Id id;
    std::memcpy(id.data(), &text, PICTURE_ID_LENGTH);
    return id;
}

/// The value of an id text of the form IdText() writes; nothing for any other.
std::optional<std::uint32_t> IdValue(std::string_view id)
{
    if (id.size() != PICTURE_ID_LENGTH || id[0] < 'A' || id[0] > 'Z')
        return std::nullopt;
    std::uint32_t tail = 0;
    for (const char c : id.substr(1)) {
        if (c >= '0' && c <= '9')
            tail = tail * 36 + static_cast<std::uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'Z')
            tail = tail * 36 + static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(id[0] - 'A') * TAIL_VALUES + tail;
}

/// FNV-1a, 64 bits, over the CRC fields as the entry writes them: fixed by
/// definition, so ids do not change between builds, nor with the configuration number.
std::uint64_t HashOf(const DiskCrcs& crcs)
{
    std::uint64_t hash = 14695981039346656037ULL;
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (int disk = 0; disk < crcs.count; ++disk) {
        const std::uint32_t crc = crcs.values[static_cast<std::size_t>(disk)];
        for (int shift = 28; shift >= 0; shift -= 4) {
            hash ^= static_cast<unsigned char>(HEX[(crc >> shift) & 0xF]);
            hash *= 1099511628211ULL;
        }
    }
    return hash;
}

/// Mixes the bits of `value` so that neighbouring values spread over the table.
std::size_t Spread(std::uint32_t value)
{
    return static_cast<std::size_t>((value * 0x9E3779B97F4A7C15ULL) >> 32);
}

} // namespace

void PictureIds::Reserve(std::size_t count)
{
    while (slots_.size() < count * 2)
        Grow();
}

void PictureIds::Take(std::string_view id)
{
    if (const std::optional<std::uint32_t> value = IdValue(id))
        Insert(*value);
}

std::uint32_t PictureIds::Draw(const DiskCrcs& crcs)
{
    return static_cast<std::uint32_t>(HashOf(crcs) % ID_VALUES);
}

PictureIds::Id PictureIds::Give(std::uint32_t drawn)
{
    std::uint32_t value = drawn % ID_VALUES;
    while (!Insert(value))
        value = (value + 1) % ID_VALUES;
    return IdText(value);
}

bool PictureIds::Insert(std::uint32_t value)
{
    // Kept at most half full, so a probe meets a free slot soon.
    if ((size_ + 1) * 2 > slots_.size())
        Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Spread(value) & mask;; slot = (slot + 1) & mask) {
        if (slots_[slot] == 0) {
            slots_[slot] = value + 1;
            ++size_;
            return true;
        }
        if (slots_[slot] == value + 1)
            return false;
    }
}

void PictureIds::Grow()
{
    std::vector<std::uint32_t> old(slots_.empty() ? 1024 : slots_.size() * 2, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint32_t stored : old) {
        if (stored == 0)
            continue;
        std::size_t slot = Spread(stored - 1) & mask;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = stored;
    }
}

} // namespace dat

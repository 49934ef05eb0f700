#include "dat/DiskSets.h"

#include "dat/ConfigNumbers.h"
#include "dat/OrderedWord.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <tuple>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dat {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// Reads a decimal number at `at`, moving past it; false when there is none.
bool ReadNumber(std::string_view text, std::size_t& at, int& value)
{
    const std::size_t start = at;
    value = 0;
    while (at < text.size() && IsDigit(text[at]) && at - start < 6)
        value = value * 10 + (text[at++] - '0');
    return at > start && (at == text.size() || !IsDigit(text[at]));
}

/// Reads `literal` at `at`, moving past it; false when the text differs there.
template <std::size_t N> bool ReadLiteral(std::string_view text, std::size_t& at, const char (&literal)[N])
{
    // N - 1 characters and no NUL; the size is known, so the comparison is made in line.
    if (text.size() - at < N - 1 || std::memcmp(text.data() + at, literal, N - 1) != 0)
        return false;
    at += N - 1;
    return true;
}

/// The "(Disk N of M)" at `open`; nothing when the text there is not one.
std::optional<DiskPart> DiskPartAt(std::string_view name, std::size_t open)
{
    DiskPart part { open, 0, 0, 0 };
    std::size_t at = open;
    if (ReadLiteral(name, at, "(Disk ") && ReadNumber(name, at, part.disk) && ReadLiteral(name, at, " of ")
        && ReadNumber(name, at, part.disks) && ReadLiteral(name, at, ")")) {
        part.end = at;
        return part;
    }
    return std::nullopt;
}

/// Whether the disks of [first, last), sorted by number, are disks 1 .. count once each.
template <typename Iterator> bool HoldsEachDiskOnce(Iterator first, Iterator last, int count)
{
    if (last - first != count)
        return false;
    for (int disk = 1; first != last; ++first, ++disk) {
        if (first->disk != disk)
            return false;
    }
    return true;
}

} // namespace

NameFlags ReadNameFlags(std::string_view name)
{
    NameFlags flags;
    const auto read_flag_at = [&](std::size_t open) {
        // The letter behind "(" tells which flag may stand here.
        const char letter = open + 1 < name.size() ? name[open + 1] : '\0';
        if (letter == 'A')
            flags.aga = flags.aga || StartsWithAgaFlag(name.substr(open));
        else if (letter == 'D' && !flags.disk_part)
            flags.disk_part = DiskPartAt(name, open);
    };
#if defined(__SSE2__)
    // Sixteen bytes at a time, each "(" followed by "A" or "D" a bit of a mask: a
    // name holds a few "(" among some fifty bytes, seldom one of these, and a call of
    // memchr() for each "(" costs more than the search. A "(" in the last byte opens
    // no flag, so the bytes before it are enough.
    if (name.size() > 16) {
        const auto load
            = [&](std::size_t from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(name.data() + from)); };
        const auto equal = [](__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
        const auto read_flags_from = [&](std::size_t from, unsigned skipped) {
            const __m128i here = load(from);
            const __m128i next = load(from + 1);
            const __m128i starts = _mm_and_si128(equal(here, '('), _mm_or_si128(equal(next, 'A'), equal(next, 'D')));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(starts)) >> skipped << skipped;
            for (; mask != 0; mask &= mask - 1)
                read_flag_at(from + static_cast<std::size_t>(std::countr_zero(mask)));
        };
        std::size_t at = 0;
        for (; at + 17 <= name.size(); at += 16)
            read_flags_from(at, 0);
        // The sixteen bytes before the last, without those read already.
        const std::size_t last = name.size() - 17;
        read_flags_from(last, static_cast<unsigned>(at - last));
        return flags;
    }
#endif
    for (std::size_t at = name.find('('); at != std::string_view::npos; at = name.find('(', at + 1))
        read_flag_at(at);
    return flags;
}

bool DiskSetGrouper::TitleDisk::operator<(const TitleDisk& other) const
{
    if (prefix_start != other.prefix_start)
        return prefix_start < other.prefix_start;
    return std::tie(prefix, disks, suffix, disk) < std::tie(other.prefix, other.disks, other.suffix, other.disk);
}

DiskSetGrouper::DiskSetGrouper(SetSink on_set)
    : on_set_(std::move(on_set))
{
}

void DiskSetGrouper::Add(const DatGame& game)
{
    bool all_valid = true;
    for (const DatCrc& crc : game.roms) {
        if (crc.field != CrcField::Valid) {
            const SkipReason reason = crc.field == CrcField::Missing ? SkipReason::NoCrc : SkipReason::BadCrc;
            skipped_disks_.push_back({ std::string(game.name), reason });
            all_valid = false;
        }
    }
    if (game.roms.size() > 1) {
        if (!all_valid) {
            skipped_sets_.push_back({ std::string(game.name), SkipReason::MissingDisk });
        } else if (game.roms.size() > MAX_DISKS) {
            skipped_sets_.push_back({ std::string(game.name), SkipReason::MoreThanFourDisks });
        } else {
            DiskSet set { game.name, {}, {}, FlagsAga(game.name) };
            for (const DatCrc& crc : game.roms)
                set.crcs.Add(crc.value);
            on_set_(set);
        }
        return;
    }
    if (game.roms.empty() || !all_valid)
        return;

    const std::uint32_t crc = game.roms.front().value;
    const NameFlags flags = ReadNameFlags(game.name);
    const std::optional<DiskPart>& part = flags.disk_part;
    if (!part) {
        DiskSet set { game.name, {}, {}, flags.aga };
        set.crcs.Add(crc);
        on_set_(set);
        return;
    }
    // The blank that separates the disk part from the text before it goes with it.
    const std::size_t prefix_end = part->start > 0 && game.name[part->start - 1] == ' ' ? part->start - 1 : part->start;
    // The texts are copied while the name is in the processor's cache, so that the
    // sort in Finish() compares them in a small block instead of all over the document.
    const std::string_view prefix = game.name.substr(0, prefix_end);
    const std::string_view suffix = game.name.substr(part->end);
    char* const texts = title_texts_.Allocate(prefix.size() + suffix.size());
    std::copy(prefix.begin(), prefix.end(), texts);
    std::copy(suffix.begin(), suffix.end(), texts + prefix.size());
    title_disks_.push_back({ OrderedWord(prefix, 0), std::string_view(texts, prefix.size()), part->disks,
        std::string_view(texts + prefix.size(), suffix.size()), part->disk, crc });
}

void DiskSetGrouper::Finish()
{
    // A title whose disks all failed their CRC check has no entry here; its disks were counted in Add().
    std::sort(title_disks_.begin(), title_disks_.end());
    for (DiskRange title = title_disks_.begin(); title != title_disks_.end();) {
        const DiskRange title_end = std::find_if(title, title_disks_.cend(),
            [&](const TitleDisk& d) { return d.prefix != title->prefix || d.disks != title->disks; });
        ResolveTitle(title, title_end);
        title = title_end;
    }
    title_disks_.clear();
}

/// Forms the sets of one title, the disks [first, last) of one prefix and count.
void DiskSetGrouper::ResolveTitle(DiskRange first, DiskRange last)
{
    const std::string_view prefix = first->prefix;
    const int count = first->disks;
    if (std::any_of(first, last, [count](const TitleDisk& d) { return d.disk < 1 || d.disk > count; })) {
        skipped_sets_.push_back({ std::string(prefix), SkipReason::DiskNumberOutOfRange });
        return;
    }
    if (count > MAX_DISKS) {
        skipped_sets_.push_back({ std::string(prefix), SkipReason::MoreThanFourDisks });
        return;
    }
    left_over_.clear();
    bool prefix_taken = false;
    for (DiskRange group = first; group != last;) {
        const DiskRange group_end
            = std::find_if(group, last, [&](const TitleDisk& d) { return d.suffix != group->suffix; });
        if (HoldsEachDiskOnce(group, group_end, count)) {
            prefix_taken = prefix_taken || group->suffix.empty();
            DiskSet set { prefix, group->suffix, {}, FlagsAga(prefix, group->suffix) };
            for (DiskRange disk = group; disk != group_end; ++disk)
                set.crcs.Add(disk->crc);
            on_set_(set);
        } else {
            for (DiskRange disk = group; disk != group_end; ++disk)
                left_over_.push_back(&*disk);
        }
        group = group_end;
    }
    if (left_over_.empty())
        return;
    std::stable_sort(
        left_over_.begin(), left_over_.end(), [](const TitleDisk* a, const TitleDisk* b) { return a->disk < b->disk; });
    bool each_once = static_cast<int>(left_over_.size()) == count;
    for (std::size_t i = 0; each_once && i < left_over_.size(); ++i)
        each_once = left_over_[i]->disk == static_cast<int>(i) + 1;
    // The left-over disks would take the name of the title alone; when a set whose
    // disks all carry no further flags has it already, they are other versions.
    if (!prefix_taken && each_once) {
        DiskSet set { prefix, {}, {}, FlagsAga(prefix) };
        for (const TitleDisk* disk : left_over_)
            set.crcs.Add(disk->crc);
        on_set_(set);
        return;
    }
    const bool repeated = prefix_taken
        || std::adjacent_find(left_over_.begin(), left_over_.end(),
               [](const TitleDisk* a, const TitleDisk* b) { return a->disk == b->disk; })
            != left_over_.end();
    skipped_sets_.push_back({ std::string(prefix), repeated ? SkipReason::SameDiskTwice : SkipReason::MissingDisk });
}

} // namespace dat

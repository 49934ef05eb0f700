#include "dat/NameCollisions.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace dat {
namespace {

constexpr std::uint32_t NONE = UINT32_MAX;

/// A hash of `text`, eight bytes at a time: each word is mixed in through a full
/// 64 × 64-bit product whose halves are folded together, so every bit of the word
/// reaches every bit of the hash. Not fixed between builds; only this table uses it.
std::uint64_t HashOf(std::string_view text)
{
    constexpr std::uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ULL;
    const auto mix = [](std::uint64_t hash, std::uint64_t word) {
        const unsigned __int128 product = static_cast<unsigned __int128>(hash ^ word) * MULTIPLIER;
        return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
    };
    std::uint64_t hash = text.size();
    std::uint64_t word = 0;
    if (text.size() < 8) {
        for (const char c : text)
            word = word << 8 | static_cast<unsigned char>(c);
        return mix(hash, word);
    }
    for (std::size_t at = 0; at + 8 <= text.size(); at += 8) {
        std::memcpy(&word, text.data() + at, 8);
        hash = mix(hash, word);
    }
    // The last eight bytes, some of them mixed in already.
    std::memcpy(&word, text.data() + text.size() - 8, 8);
    return mix(hash, word);
}

/// One side of a meeting: a game and which of its keys met, its name ('\0') or a disk digit.
struct KeyOf {
    std::uint32_t game;
    char digit;
};

/// The games by folded name: each name's games chained in game order.
class NameTable {
public:
    explicit NameTable(const std::vector<Game>& games)
        : games_(games)
        , next_same_(games.size(), NONE)
    {
        std::size_t slots = 1024;
        while (slots < games.size() * 2)
            slots *= 2;
        slots_.assign(slots, Slot {});
        std::vector<std::uint32_t> last_same(games.size(), NONE);
        for (std::uint32_t game = 0; game < games.size(); ++game) {
            const std::size_t hash = HashOf(games[game].Folded());
            Slot& slot = slots_[SlotOf(games[game].Folded(), hash)];
            if (slot.first == NONE) {
                slot = { static_cast<std::uint32_t>(hash), game };
                last_same[game] = game;
            } else {
                if (next_same_[slot.first] == NONE)
                    shared_.push_back(slot.first);
                next_same_[last_same[slot.first]] = game;
                last_same[slot.first] = game;
            }
        }
    }

    /// The first game of the folded name `folded`; NONE when no game has it.
    std::uint32_t First(std::string_view folded) const { return slots_[SlotOf(folded, HashOf(folded))].first; }

    /// The game after `game` with the same folded name; NONE after the last.
    std::uint32_t Next(std::uint32_t game) const { return next_same_[game]; }

    /// The first games of the names that more than one game has.
    const std::vector<std::uint32_t>& Shared() const { return shared_; }

private:
    /// The first game of a name and the name's hash, which settles almost every
    /// comparison without reading the game.
    struct Slot {
        std::uint32_t hash = 0; ///< the low half of the name's hash
        std::uint32_t first = NONE;
    };

    /// The slot of `folded`: the one holding the first game of that name, or the free
    /// one where it would go.
    std::size_t SlotOf(std::string_view folded, std::size_t hash) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot& at = slots_[slot];
            if (at.first == NONE
                || (at.hash == static_cast<std::uint32_t>(hash) && games_[at.first].Folded() == folded))
                return slot;
        }
    }

    const std::vector<Game>& games_;
    std::vector<std::uint32_t> next_same_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> shared_;
};

/// A disk key of a game that is also the name of a game.
struct NamedDiskKey {
    KeyOf key;
    std::uint32_t first_named; ///< the first game of that name
};

/// The disk keys that games have as names, each looked up once. Only games of
/// several disks have disk keys.
std::vector<NamedDiskKey> NamedDiskKeys(const std::vector<Game>& games, const NameTable& names)
{
    std::vector<NamedDiskKey> named;
    std::string disk_key;
    for (std::uint32_t game = 0; game < games.size(); ++game) {
        const int disks = games[game].crcs.count;
        for (int disk = 1; disks > 1 && disk <= disks; ++disk) {
            const char digit = static_cast<char>('0' + disk);
            disk_key.assign(games[game].Folded()).push_back(digit);
            if (const std::uint32_t first = names.First(disk_key); first != NONE)
                named.push_back({ KeyOf { game, digit }, first });
        }
    }
    return named;
}

/// Calls `visit(first, second)` for every two keys of the same text, the first of
/// the earlier game when both are names. Two disk keys of the same text belong to
/// games of the same name, whose names meet already, so only names meet names and
/// disk keys meet names.
template <typename Visit>
void ForEachMeeting(const NameTable& names, const std::vector<NamedDiskKey>& named_disk_keys, const Visit& visit)
{
    for (const std::uint32_t first : names.Shared()) {
        for (std::uint32_t a = first; a != NONE; a = names.Next(a)) {
            for (std::uint32_t b = names.Next(a); b != NONE; b = names.Next(b))
                visit(KeyOf { a, '\0' }, KeyOf { b, '\0' });
        }
    }
    for (const NamedDiskKey& named : named_disk_keys) {
        for (std::uint32_t other = named.first_named; other != NONE; other = names.Next(other))
            visit(named.key, KeyOf { other, '\0' });
    }
}

} // namespace

void DropRepeatsAndCollisions(std::vector<Game>& games, ImportReport& report)
{
    const NameTable names(games);
    const std::vector<NamedDiskKey> named_disk_keys = NamedDiskKeys(games, names);
    const auto meetings = [&](const auto& visit) { ForEachMeeting(names, named_disk_keys, visit); };
    meetings([&](const KeyOf& first, const KeyOf& second) {
        const Game& earlier = games[first.game];
        Game& later = games[second.game];
        if (first.digit == '\0' && second.digit == '\0' && !later.existing && !later.dropped && earlier.SameAs(later)) {
            later.dropped = true;
            report.already_in_file += earlier.existing ? 1 : 0;
        }
    });

    std::vector<std::optional<SkipReason>> verdict(games.size());
    meetings([&](const KeyOf& first, const KeyOf& second) {
        if (games[first.game].dropped || games[second.game].dropped)
            return;
        const bool names_met = first.digit == '\0' && second.digit == '\0';
        for (const auto& [mine, other] : { std::pair(&first, &second), std::pair(&second, &first) }) {
            if (games[mine->game].existing)
                continue;
            std::optional<SkipReason>& reason = verdict[mine->game];
            if (games[other->game].existing)
                reason = SkipReason::NameTaken;
            else if (reason != SkipReason::NameTaken && (!reason || names_met))
                reason = names_met ? SkipReason::NameCollision : SkipReason::DiskKeyCollision;
        }
    });
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (verdict[i]) {
            games[i].dropped = true;
            report.skipped_games.push_back({ std::string(games[i].Name()), *verdict[i] });
        }
    }
}

} // namespace dat

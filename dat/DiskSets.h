#pragma once

#include "dat/DatFile.h"
#include "dat/DiskCrcs.h"
#include "dat/SkipReason.h"
#include "dat/TextBlocks.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace dat {

/// The "(Disk N of M)" part of a game name.
struct DiskPart {
    std::size_t start = 0; ///< where "(" stands
    std::size_t end = 0; ///< one past ")"
    int disk = 0;
    int disks = 0;
};

/// What the parenthesised flags of a game name say.
struct NameFlags {
    std::optional<DiskPart> disk_part; ///< the first "(Disk N of M)" with N and M decimal numbers
    bool aga = false; ///< whether the name flags an AGA machine (FlagsAga)
};

/// Reads the flags of `name` in one pass over its "(".
NameFlags ReadNameFlags(std::string_view name);

/// One game made of a DAT's disks. Its name is `head` followed by `tail`; both
/// views are valid during the call that hands the set over.
struct DiskSet {
    std::string_view head;
    std::string_view tail;
    DiskCrcs crcs;
    bool aga = false; ///< whether the name flags an AGA machine (FlagsAga)
};

/// Forms the games of one DAT from its games as the DAT lists them, one at a time.
/// A game of one file without a disk part is one disk; a game of several files is
/// one set, its files in order. Entries named "(Disk N of M)" that share M and the
/// text before that part are one title: those that also share the text behind it
/// form the set named by the whole name without the part; the disks left over form
/// one set named by the text before the part when they hold each disk 1 .. M
/// exactly once and no set has that name yet (dump flags often differ from disk to
/// disk), and are skipped otherwise. Titles of more than 4 disks are skipped.
class DiskSetGrouper {
public:
    using SetSink = std::function<void(const DiskSet&)>;

    /// `on_set` takes each set formed, while the texts it views are valid.
    explicit DiskSetGrouper(SetSink on_set);

    /// Takes the next game of the DAT. A set of one game is handed on at once; the
    /// disks of a title wait for Finish().
    void Add(const DatGame& game);

    /// Forms the sets of the titles, in the order of their names.
    void Finish();

    const std::vector<Skipped>& SkippedDisks() const { return skipped_disks_; } ///< without a usable CRC
    const std::vector<Skipped>& SkippedSets() const { return skipped_sets_; } ///< not complete or too big

private:
    /// One disk of a title: the text before its disk part, the disk count, the text
    /// behind the part, its number and its CRC. Sorted, the disks of one title stand
    /// together, grouped by the text behind and ordered by number within a group.
    struct TitleDisk {
        std::uint64_t prefix_start; ///< OrderedWord(prefix, 0), which settles most comparisons
        std::string_view prefix;
        int disks;
        std::string_view suffix;
        int disk;
        std::uint32_t crc;

        bool operator<(const TitleDisk& other) const;
    };
    using DiskRange = std::vector<TitleDisk>::const_iterator;

    void ResolveTitle(DiskRange first, DiskRange last);

    SetSink on_set_;
    std::vector<TitleDisk> title_disks_;
    TextBlocks title_texts_; ///< the prefixes and suffixes that `title_disks_` view
    std::vector<const TitleDisk*> left_over_;
    std::vector<Skipped> skipped_disks_;
    std::vector<Skipped> skipped_sets_;
};

} // namespace dat

#pragma once

#include "dat/DiskCrcs.h"
#include "dat/ReadDat.h"
#include "dat/SkipReason.h"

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

/// The first "(Disk N of M)" in `name` with N and M decimal numbers; nothing when
/// there is none.
std::optional<DiskPart> FindDiskPart(std::string_view name);

/// One game made of a DAT's disks. Its name is `head` followed by `tail`, both
/// views into the DAT's parsed document.
struct DiskSet {
    std::string_view head;
    std::string_view tail;
    DiskCrcs crcs;
};

struct GroupedDisks {
    std::vector<DiskSet> sets;
    std::vector<Skipped> skipped_disks; ///< disks without a usable CRC
    std::vector<Skipped> skipped_sets; ///< sets that are not complete or too big
};

/// Forms the games of one DAT. A game of one file without a disk part is one disk;
/// a game of several files is one set, its files in order. Entries named
/// "(Disk N of M)" that share M and the text before that part are one title: those
/// that also share the text behind it form the set named by the whole name without
/// the part; the disks left over form one set named by the text before the part
/// when they hold each disk 1 .. M exactly once and no set has that name yet (dump
/// flags often differ from disk to disk), and are skipped otherwise. Titles of more
/// than 4 disks are skipped.
GroupedDisks GroupDiskSets(const std::vector<DatRom>& roms);

} // namespace dat

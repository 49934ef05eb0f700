#pragma once

#include "dat/DatFile.h"
#include "dat/DiskSet.h"
#include "dat/SkipReason.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dat {

/// One version of a disk of a title: a DAT entry of one file named "… (Disk N of M) …".
struct DiskVersion {
    std::string name; ///< the whole name as the DAT gives it
    std::string flags; ///< the text behind "(Disk N of M)"
    std::uint32_t crc = 0;
};

/// The DAT entries of one title: those whose names share M and the text before
/// "(Disk N of M)", with the games formed from them.
struct TitleGroup {
    std::string title; ///< the text before the disk part, without the blank before it
    int disk_count = 0; ///< M
    /// The versions by disk number N, numbers outside 1 .. M included; each disk's
    /// versions in the order of their flags, versions of equal flags in DAT order.
    std::map<int, std::vector<DiskVersion>> disks;
    std::vector<DiskSet> sets; ///< the games formed, in the order they are written
    std::optional<SkipReason> skipped; ///< why no game could be formed; nothing when one was
};

/// The titles of a DAT's entries of one file whose CRC is valid and whose names
/// hold "(Disk N of M)", in the order of the title's bytes and then of M, each with
/// the games it forms. Entries that share the text behind the disk part and hold
/// each disk 1 .. M once form the game named by the whole name without the part.
/// When versions are left over that belong to no such set, and no such set of
/// unflagged disks is named by the title alone, one more game named by the title
/// takes for each disk the version a player would pick (VersionRank), unless a
/// set of those disks was formed already. When another game of the DAT has the
/// title's name, the preferred set is named with the flags all its disks share
/// too; when games of other disk counts alone have that name as well, its count
/// is added ("… (2 disks)"), and when one of as many disks has it, it is left
/// out. Titles of more than MAX_DISKS disks, with
/// a disk number outside 1 .. M, or without a version of some disk form none.
std::vector<TitleGroup> GroupTitles(const std::vector<DatGame>& games);

} // namespace dat

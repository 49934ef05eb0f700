#pragma once

#include "dat/DatFile.h"
#include "dat/DiskSet.h"
#include "dat/SkipReason.h"

#include <vector>

namespace dat {

/// The games formed from one DAT, and what it leaves out.
struct DatSets {
    std::vector<DiskSet> sets;
    std::vector<Skipped> skipped_disks; ///< without a usable CRC
    std::vector<Skipped> skipped_sets; ///< not complete or too big
};

/// Forms the games of one DAT from its entries. An entry of one file without a disk
/// part is one disk; an entry of several files is one set, its files in order; the
/// entries named "(Disk N of M)" form the games of their titles (GroupTitles). Sets
/// come in that order: entries in DAT order, then titles in theirs.
DatSets FormSets(const std::vector<DatGame>& games);

} // namespace dat

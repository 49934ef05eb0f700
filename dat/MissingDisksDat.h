#pragma once

#include "dat/CollectionReport.h"

#include <string>

namespace dat {

/// A Logiqx XML DAT of the disks missing from the report's incomplete games, one
/// <game> of one <rom> per disk, under the DAT's name of the disk (or the game's
/// name and disk number where no DAT names it), so that a collection manager can
/// fetch exactly those. Each disk appears once, however many games miss it.
std::string MissingDisksDat(const CollectionReport& report);

} // namespace dat

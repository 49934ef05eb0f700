#pragma once

#include "dat/DatFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dat {

/// What a DAT says about one of its disks.
struct KnownDisk {
    std::string name; ///< the DAT's name of the disk
    std::uint32_t crc = 0;
    std::string set_name; ///< the game the import forms of it; empty when it forms none
    std::string no_set_reason; ///< why the import forms no game of it, when it forms none
};

/// Every disk of `dat` with a valid CRC, in the DAT's order, with the game the
/// import's grouping forms of it, or the reason it forms none.
std::vector<KnownDisk> KnownDisksOf(const DatFile& dat);

} // namespace dat

#pragma once

#include "dat/DatFile.h"
#include "dat/ImportDats.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dat {

/// What a DAT says about one of its disks.
struct KnownDisk {
    std::string name; ///< the DAT's name of the disk
    std::uint32_t crc = 0;
    std::string set_name; ///< the game the import forms of it; empty when it forms none
    std::string no_set_reason; ///< why the import forms no game of it, when it forms none
    std::string rom_name; ///< the DAT's name of the file; empty when it gives none
    std::optional<std::uint64_t> size; ///< the file's size, when the DAT gives it
    std::string md5; ///< lower-case hexadecimal; empty when the DAT gives none
    std::string sha1; ///< lower-case hexadecimal; empty when the DAT gives none
};

/// Every disk of `dat` with a valid CRC, in the DAT's order, with the game the
/// import's grouping forms of it, or the reason it forms none.
std::vector<KnownDisk> KnownDisksOf(const DatFile& dat);

/// Gives each disk of `known` whose game the import forms (KnownDisk::set_name)
/// the reason why an import of `dats` into the game database whose store lines
/// are `database_lines` leaves that game out: a name the database cannot hold, a
/// CRC twice, or a name that collides with another game's. Disks whose game the
/// import would write keep no reason. Throws DatError for a malformed DAT.
void AddImportReasons(
    std::vector<KnownDisk>& known, const std::vector<DatInput>& dats, const std::vector<std::string>& database_lines);

} // namespace dat

#pragma once

#include "dat/CollectionFolder.h"
#include "dat/DatDisks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dat {

/// One disk of a game of the game database, as the collection holds it.
struct ReportDisk {
    int number = 0; ///< 1 .. 4
    std::uint32_t crc = 0;
    const KnownDisk* known = nullptr; ///< what the DATs say of it; null when no DAT knows its CRC
    const FoundDisk* found = nullptr; ///< where the scan records it; null when missing
};

/// A game of the game database of which the collection holds at least one disk.
struct ReportGame {
    std::string name;
    std::vector<ReportDisk> disks;
};

/// A disk the DATs know that belongs to no game of the database, and its copies found.
struct OutsideDisk {
    const KnownDisk* known = nullptr;
    std::vector<const FoundDisk*> copies;
    std::string reason;
};

/// A disk found more than once.
struct DuplicateDisk {
    std::uint32_t crc = 0;
    std::string name; ///< the DAT's name, else the game's and disk number; empty when unknown
    std::vector<const FoundDisk*> copies; ///< in the scan's order
};

/// What a collection holds against the game database and the DATs. It views the
/// folder's disks and the DATs' disks it was made from, which must outlive it.
struct CollectionReport {
    std::vector<ReportGame> complete; ///< every disk found, in the database's order
    std::vector<ReportGame> incomplete; ///< some disks found, some missing
    std::vector<OutsideDisk> outside; ///< in the order first found
    std::vector<const FoundDisk*> unknown; ///< files whose CRC neither a DAT nor the database knows
    std::vector<DuplicateDisk> duplicates; ///< in the order first found
    std::vector<UnreadFile> unread;
    std::size_t files = 0; ///< loose images and archives found
    std::size_t disks_found = 0; ///< loose images and archive entries read

    /// The disks missing from the incomplete games.
    std::size_t MissingDisks() const;
};

/// Matches the disks of `folder` against the game database whose store lines
/// (IniStore::ListAllLines) are `database_lines`, exactly as the scan records
/// them, and against the DATs' disks `known` (the first of a CRC names it).
CollectionReport MakeCollectionReport(const std::vector<std::string>& database_lines,
    const std::vector<KnownDisk>& known, const CollectionFolder& folder);

} // namespace dat

#pragma once

#include "dat/CollectionReport.h"

#include <cstdint>
#include <string>

namespace dat {

/// What the header of a DAT of missing disks says.
struct FixdatHeader {
    std::string source_name; ///< the DATs' own names; the header is named after them with " fixdat"
    std::int64_t written_ns = 0; ///< when it is written: nanoseconds since 1970, UTC
};

/// A Logiqx XML DAT (a "fixdat") of the disks missing from the report's
/// incomplete games, valid against the Logiqx DTD it declares, so that a
/// collection manager can fetch exactly those: a header named "<source> fixdat"
/// with a version and date (UTC) and the author "zarvo-dat", then one <game> of
/// one <rom> per disk under the DAT's names, with its size, CRC-32, and MD5 and
/// SHA-1 where the DAT gives them. Each disk appears once, however many games
/// miss it. The DTD requires a size, so a missing disk that no DAT gives a size
/// for is left out.
std::string MissingDisksDat(const CollectionReport& report, const FixdatHeader& header);

} // namespace dat

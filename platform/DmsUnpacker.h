#pragma once

#include <cstddef>
#include <string>

namespace platform {

/// What unpacking a DiskMasher (".dms") file gave.
struct DmsUnpacked {
    std::string disk; ///< the disk image it packs; empty on failure
    std::string error; ///< why it could not be unpacked; empty on success
};

/// Unpacks DiskMasher files, which have no CRC-32 of the whole disk, so that the
/// scan can identify the disk they pack.
class DmsUnpacker {
public:
    virtual ~DmsUnpacker() = default;

    /// The disk image that the DMS file `packed` holds, at most `max_disk_bytes`
    /// of it. Never throws; a damaged file, a larger disk or a failure of the
    /// unpacking gives the reason in `error`. Called from several threads at once.
    virtual DmsUnpacked Unpack(const std::string& packed, std::size_t max_disk_bytes) = 0;
};

} // namespace platform

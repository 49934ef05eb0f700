#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

/// One file to store in an archive; `name` may hold folders ("Game/Disk 1.adf").
struct ArchiveMember {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

/// Writes a deflated zip archive at `path`, replacing an older one, with a folder
/// entry for every folder the member names hold and a fixed modification time, so
/// the same members always give the same archive. Reads the archive back and throws
/// std::runtime_error, naming the archive and libzip's reason, when it cannot be
/// written or a stored CRC-32 differs from `expected_crcs` (one per member).
void WriteDemoArchive(const std::string& path, const std::vector<ArchiveMember>& members,
    const std::vector<std::uint32_t>& expected_crcs);

} // namespace tools

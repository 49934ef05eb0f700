#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

/// Writes a zip archive with the given (name, content) entries through libzip,
/// creating missing parent folders. Names are stored exactly as given; one ending
/// in "/" becomes a folder entry. Entries are deflated unless `stored` is set.
/// Throws std::runtime_error on failure.
void WriteZip(
    const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries, bool stored = false);

/// The standard CRC-32 of `content`, computed byte by byte from the table.
uint32_t CrcOf(const std::string& content);

} // namespace testing_support

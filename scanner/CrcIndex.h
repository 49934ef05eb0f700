#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scanner {

/// Where a CRC text first occurs in one database line.
struct CrcHit {
    uint32_t line; ///< index of the line
    uint32_t position; ///< offset of the first occurrence in it

    bool operator==(const CrcHit&) const = default;
};

/// The first occurrence of `crc_text` in every line that holds it, in line order:
/// one plain substring search per line.
std::vector<CrcHit> FindCrcTextLinear(const std::vector<std::string>& lines, const std::string& crc_text);

/// An index over every 8-character window of upper-case hexadecimal digits in a
/// set of lines, so that a CRC text is looked up without going through every
/// line. It refers to `lines`, which must outlive it unchanged.
class CrcIndex {
public:
    explicit CrcIndex(const std::vector<std::string>& lines);

    /// Exactly FindCrcTextLinear(lines, crc_text), for any text.
    std::vector<CrcHit> Find(const std::string& crc_text) const;
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    const std::vector<std::string>& m_lines;
    std::vector<uint32_t> m_keys; ///< window values, ascending
    std::vector<CrcHit> m_hits; ///< parallel to m_keys; line order within one value
};

} // namespace scanner

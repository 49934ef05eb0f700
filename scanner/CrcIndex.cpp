#include "scanner/CrcIndex.h"

#include "data/CrcText.h"

#include <algorithm>
#include <optional>

namespace scanner {

std::vector<CrcHit> FindCrcTextLinear(const std::vector<std::string>& lines, const std::string& crc_text)
{
    std::vector<CrcHit> hits;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const std::size_t position = lines[line].find(crc_text);
        if (position != std::string::npos)
            hits.push_back({ static_cast<uint32_t>(line), static_cast<uint32_t>(position) });
    }
    return hits;
}

CrcIndex::CrcIndex(const std::vector<std::string>& lines)
    : m_lines(lines)
{
    // Windows are collected in line order and, within a line, in position order.
    struct Window {
        uint32_t key;
        CrcHit hit;
    };
    std::vector<Window> windows;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const std::string& text = lines[line];
        uint32_t key = 0;
        std::size_t run = 0; // hexadecimal digits in a row, ending at i
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int digit = data::UpperHexDigit(text[i]);
            if (digit < 0) {
                run = 0;
                continue;
            }
            key = (key << 4) | static_cast<uint32_t>(digit);
            if (++run >= data::CRC_TEXT_LENGTH)
                windows.push_back(
                    { key, { static_cast<uint32_t>(line), static_cast<uint32_t>(i + 1 - data::CRC_TEXT_LENGTH) } });
        }
    }

    // A stable radix sort by value, 16 bits at a time, keeps the line and
    // position order of equal values.
    std::vector<Window> sorted(windows.size());
    for (const int shift : { 0, 16 }) {
        std::vector<std::size_t> starts(65537, 0);
        for (const Window& window : windows)
            ++starts[((window.key >> shift) & 0xFFFF) + 1];
        for (std::size_t bucket = 1; bucket < starts.size(); ++bucket)
            starts[bucket] += starts[bucket - 1];
        for (const Window& window : windows)
            sorted[starts[(window.key >> shift) & 0xFFFF]++] = window;
        windows.swap(sorted);
    }

    // Only the first occurrence of a text in a line counts.
    m_keys.reserve(windows.size());
    m_hits.reserve(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (i > 0 && windows[i].key == windows[i - 1].key && windows[i].hit.line == windows[i - 1].hit.line)
            continue;
        m_keys.push_back(windows[i].key);
        m_hits.push_back(windows[i].hit);
    }
}

std::vector<CrcHit> CrcIndex::Find(const std::string& crc_text) const
{
    const std::optional<uint32_t> value = data::ParseCrcText(crc_text);
    if (!value)
        return FindCrcTextLinear(m_lines, crc_text);
    const auto [first, last] = std::equal_range(m_keys.begin(), m_keys.end(), *value);
    return std::vector<CrcHit>(m_hits.begin() + (first - m_keys.begin()), m_hits.begin() + (last - m_keys.begin()));
}

} // namespace scanner

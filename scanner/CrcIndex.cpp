#include "scanner/CrcIndex.h"

#include <algorithm>

namespace scanner {
namespace {

constexpr std::size_t CRC_TEXT_LENGTH = 8;

/// The value of an upper-case hexadecimal digit, or -1.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Whether `text` is a CRC text, and its value.
bool ParseCrcText(const std::string& text, uint32_t& value)
{
    if (text.size() != CRC_TEXT_LENGTH)
        return false;
    value = 0;
    for (const char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return false;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return true;
}

} // namespace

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
    struct Window {
        uint32_t key;
        CrcHit hit;
    };
    std::vector<Window> windows;
    std::vector<Window> in_line;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const std::string& text = lines[line];
        in_line.clear();
        uint32_t key = 0;
        std::size_t run = 0; // hexadecimal digits in a row, ending at i
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int digit = HexDigit(text[i]);
            if (digit < 0) {
                run = 0;
                continue;
            }
            key = (key << 4) | static_cast<uint32_t>(digit);
            if (++run >= CRC_TEXT_LENGTH)
                in_line.push_back(
                    { key, { static_cast<uint32_t>(line), static_cast<uint32_t>(i + 1 - CRC_TEXT_LENGTH) } });
        }
        // Only the first occurrence of a text in a line counts.
        std::stable_sort(
            in_line.begin(), in_line.end(), [](const Window& a, const Window& b) { return a.key < b.key; });
        for (std::size_t i = 0; i < in_line.size(); ++i) {
            if (i == 0 || in_line[i].key != in_line[i - 1].key)
                windows.push_back(in_line[i]);
        }
    }
    // Stable, so that the hits of one text stay in line order.
    std::stable_sort(windows.begin(), windows.end(), [](const Window& a, const Window& b) { return a.key < b.key; });
    m_keys.reserve(windows.size());
    m_hits.reserve(windows.size());
    for (const Window& window : windows) {
        m_keys.push_back(window.key);
        m_hits.push_back(window.hit);
    }
}

std::vector<CrcHit> CrcIndex::Find(const std::string& crc_text) const
{
    uint32_t value = 0;
    if (!ParseCrcText(crc_text, value))
        return FindCrcTextLinear(m_lines, crc_text);
    const auto [first, last] = std::equal_range(m_keys.begin(), m_keys.end(), value);
    return std::vector<CrcHit>(m_hits.begin() + (first - m_keys.begin()), m_hits.begin() + (last - m_keys.begin()));
}

} // namespace scanner

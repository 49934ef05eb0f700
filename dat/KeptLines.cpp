#include "dat/KeptLines.h"

#include "text/AsciiText.h"
#include "text/ControlBytes.h"

#include <algorithm>
#include <vector>

namespace dat {
namespace {

constexpr char END_OF_FILE = '\x1A';
constexpr std::string_view COUNT_SECTION = "ROMS";

/// The lines of `text` as the store reads them: split at LF, every CR dropped.
std::vector<std::string> LinesOf(std::string_view text)
{
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

std::string Problem(std::size_t index, const std::string& line, std::string_view what)
{
    return "line " + std::to_string(index + 1) + ": \"" + text::PrintableText(line) + "\" " + std::string(what);
}

} // namespace

std::optional<std::string> LineNotKept(std::string_view database)
{
    const std::vector<std::string> lines = LinesOf(database);
    std::vector<std::string> sections;
    int count_lines = -1; // lines seen in [ROMS], or -1 outside it
    std::optional<std::size_t> end_of_file;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || (line == std::string(1, END_OF_FILE) && !end_of_file)) {
            if (!line.empty())
                end_of_file = i;
            continue;
        }
        if (end_of_file || line.front() == END_OF_FILE)
            return Problem(i, line, "stands after the end-of-file byte 0x1A, where the launcher reads no further");
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            const std::string name = line.substr(1, line.size() - 2);
            if (std::any_of(sections.begin(), sections.end(),
                    [&](const std::string& seen) { return text::EqualsIgnoreCase(seen, name); }))
                return Problem(i, line, "repeats a section, whose lines the launcher never reads; join the two");
            sections.push_back(name);
            count_lines = name == COUNT_SECTION ? 0 : -1;
            continue;
        }
        if (sections.empty())
            return Problem(i, line, "stands before the first section, where the launcher reads nothing");
        if (count_lines >= 0 && (++count_lines > 1 || !line.starts_with(std::string(COUNT_SECTION) + "=")))
            return Problem(i, line, "stands in [ROMS], which holds only the count that the import writes anew");
    }
    return std::nullopt;
}

} // namespace dat

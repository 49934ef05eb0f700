/*
 * Sets or removes the emulator's "Version" string in a Wine user registry file by editing the file
 * as lines of text. Both public functions read the whole file, split it with Lines, find the
 * emulator key's block with KeyBlock, change only lines inside that block, then write the rejoined
 * text back through ReplaceFile. A missing file is created with a minimal Wine header, and a
 * missing key is appended at the end with fresh time stamps. Key and value text go through
 * WineRegistryEscape, so a header built here matches one Wine wrote.
 */
#include "platform/linux/WineRegistryWriter.h"

#include "platform/linux/PosixFileSystem.h"
#include "platform/linux/WineRegistryVersionSource.h"
#include "text/AsciiText.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

namespace platform::linux_desktop {

namespace {

bool StartsWithIgnoreCase(const std::string& line, const std::string& prefix)
{
    return line.size() >= prefix.size()
        && text::EqualsIgnoreCase(std::string_view(line).substr(0, prefix.size()), prefix);
}

// getline drops each "\n", and Joined puts one back after every line, so the rewritten file always
// ends with a newline; a "\r" from CRLF text stays inside its line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

std::string KeyLines()
{
    const std::time_t now = std::time(nullptr);
    // Wine stamps a key with the Unix time and, on the next line, the Windows file
    // time (100 ns steps since 1601) in hexadecimal.
    const unsigned long long file_time = (static_cast<unsigned long long>(now) + 11644473600ULL) * 10000000ULL;
    char time_line[64];
    // For now = 0 the file time is 11644473600 × 10^7 = 116444736000000000, written as
    // "#time=19db1ded53e8000".
    std::snprintf(time_line, sizeof time_line, "#time=%llx", file_time);
    return "[" + WineRegistryEscape(EMULATOR_KEY) + "] " + std::to_string(now) + "\n" + time_line + "\n";
}

std::string ValueLine(const std::string& version)
{
    return "\"Version\"=\"" + WineRegistryEscape(version) + "\"";
}

/// The lines [first, end) of the emulator's key after its header; first == end ==
/// lines.size() when the file has no such key.
std::pair<std::size_t, std::size_t> KeyBlock(const std::vector<std::string>& lines)
{
    const std::string key_header = "[" + WineRegistryEscape(EMULATOR_KEY) + "]";
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (StartsWithIgnoreCase(lines[i], key_header)) {
            std::size_t end = i + 1;
            // The block ends at the first empty line or the next "[" header, so for "[key] 1",
            // "#time=…", "\"a\"=\"b\"", "" the result is {1, 3}.
            while (end < lines.size() && !lines[end].empty() && lines[end][0] != '[')
                ++end;
            return { i + 1, end };
        }
    return { lines.size(), lines.size() };
}

} // namespace

std::string WineRegistryEscape(const std::string& text)
{
    std::string escaped;
    for (unsigned char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '"':
            escaped += "\\\"";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\t':
            escaped += "\\t";
            break;
        default:
            // Other control bytes become "\x" and two hex digits, so 0x01 gives "\x01"; bytes from
            // 0x80 up pass unchanged, since c is unsigned.
            if (c < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\x%02x", c);
                escaped += code;
            } else {
                escaped += static_cast<char>(c);
            }
        }
    }
    return escaped;
}

void WriteWineRegistryVersion(const std::string& path, const std::string& version)
{
    const auto old_text = PosixFileSystem().ReadWholeFile(path);
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder);

    if (!old_text) {
        PosixFileSystem().ReplaceFile(path,
            "WINE REGISTRY Version 2\n"
            ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
            "\n"
            "#arch=win64\n"
            "\n" + KeyLines()
                + ValueLine(version) + "\n");
        return;
    }

    std::vector<std::string> lines = Lines(*old_text);
    const auto [first, end] = KeyBlock(lines);
    // No such key: the new block goes after a blank line, and a newline is added first when the
    // old text lacks a final one.
    if (first == lines.size()) {
        std::string text = *old_text;
        if (!text.empty() && text.back() != '\n')
            text += "\n";
        PosixFileSystem().ReplaceFile(path, text + "\n" + KeyLines() + ValueLine(version) + "\n");
        return;
    }

    bool replaced = false;
    // Every "Version" line in the block is rewritten, so duplicates all get the new value.
    for (std::size_t i = first; i < end; ++i)
        if (StartsWithIgnoreCase(lines[i], "\"Version\"=")) {
            lines[i] = ValueLine(version);
            replaced = true;
        }
    if (!replaced)
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), ValueLine(version));
    PosixFileSystem().ReplaceFile(path, Joined(lines));
}

void RemoveWineRegistryVersion(const std::string& path, const std::string& version)
{
    const auto old_text = PosixFileSystem().ReadWholeFile(path);
    // A missing file is not an error here; nothing is written.
    if (!old_text)
        return;
    std::vector<std::string> lines = Lines(*old_text);
    const auto [first, end] = KeyBlock(lines);
    for (std::size_t i = first; i < end; ++i)
        if (StartsWithIgnoreCase(lines[i], "\"Version\"=") && lines[i].substr(10) == ValueLine(version).substr(10)) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            PosixFileSystem().ReplaceFile(path, Joined(lines));
            return;
        }
}

} // namespace platform::linux_desktop

/*
 * Edits a Wine registry text file to set the emulator key's "Version" string. A missing file is
 * created with a header, a missing key is appended as a new block, and an existing block gets its
 * value replaced or inserted. The text is split into lines, edited and joined again, and every
 * write goes through WriteTextAtomically. The key header and the value both pass through
 * WineRegistryEscape, so they match Wine's own escaping.
 */
#include "tools/test_emulator/WineRegistry.h"

#include "tools/test_emulator/FileText.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <vector>

namespace tools {

namespace {

bool StartsWithIgnoreCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    // Each byte is cast to unsigned char before std::tolower, because passing a negative char to
    // it is undefined.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each "\n" but keeps a last line that has none.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string KeyLines()
{
    const std::time_t now = std::time(nullptr);
    // Wine stamps a key with the Unix time and, on the next line, the Windows file
    // time (100 ns steps since 1601) in hexadecimal.
    const unsigned long long file_time = (static_cast<unsigned long long>(now) + 11644473600ULL) * 10000000ULL;
    char time_line[64];
    std::snprintf(time_line, sizeof time_line, "#time=%llx", file_time);
    // The result is the header line "[escaped key] <unix seconds>" followed by the "#time=" line,
    // printed as lowercase hexadecimal.
    return "[" + WineRegistryEscape(EMULATOR_KEY) + "] " + std::to_string(now) + "\n" + time_line + "\n";
}

} // namespace

std::string WineRegistryEscape(const std::string& text)
{
    std::string escaped;
    // Taking each byte as unsigned char keeps bytes of 0x80 and above out of the control range
    // below, so they pass through unchanged.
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
            // Every other control byte becomes a hexadecimal escape; for example byte 0x01 becomes
            // "\x01".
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
    const std::string value_line = "\"Version\"=\"" + WineRegistryEscape(version) + "\"";
    const std::string key_header = "[" + WineRegistryEscape(EMULATOR_KEY) + "]";
    const auto old_text = ReadText(path);
    // A bare file name has an empty parent, and then no folder is created.
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder);

    if (!old_text) {
        WriteTextAtomically(path,
            "WINE REGISTRY Version 2\n"
            ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
            "\n"
            "#arch=win64\n"
            "\n" + KeyLines()
                + value_line + "\n");
        return;
    }

    std::vector<std::string> lines = Lines(*old_text);
    std::size_t key = lines.size();
    // A prefix test is needed because Wine follows the header with a timestamp, as KeyLines does;
    // only the first matching header is used.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (StartsWithIgnoreCase(lines[i], key_header)) {
            key = i;
            break;
        }
    if (key == lines.size()) {
        std::string text = *old_text;
        // This makes the new block start on its own line, after one blank separator line.
        if (!text.empty() && text.back() != '\n')
            text += "\n";
        WriteTextAtomically(path, text + "\n" + KeyLines() + value_line + "\n");
        return;
    }

    std::size_t end = key + 1;
    // The key's block ends at the first empty line, at the next "[" header or at the end of the
    // file.
    while (end < lines.size() && !lines[end].empty() && lines[end][0] != '[')
        ++end;
    bool replaced = false;
    // Every "Version" line in the block is rewritten, so duplicate lines all take the new value.
    for (std::size_t i = key + 1; i < end; ++i)
        if (StartsWithIgnoreCase(lines[i], "\"Version\"=")) {
            lines[i] = value_line;
            replaced = true;
        }
    if (!replaced)
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), value_line);
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    WriteTextAtomically(path, text);
}

} // namespace tools

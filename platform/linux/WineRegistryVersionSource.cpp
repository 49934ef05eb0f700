/*
 * Reads the emulator's installed version from a Wine user registry file. ReadVersion picks the
 * file from the given path, WINEPREFIX or HOME and loads it whole. FindRegistryValue walks its
 * lines to the key's bracketed header, then to the quoted value name, joining hex continuation
 * lines. ParseValueData turns a quoted escaped string, or UTF-16LE hex bytes of a string type,
 * into UTF-8. Each failure gives a default InstalledVersion, while a value that is found but holds
 * no text gives exists without is_text.
 */
#include "platform/linux/WineRegistryVersionSource.h"

#include "text/AsciiText.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

namespace platform::linux_desktop {
namespace {

// Compared, ignoring case, with header names after ReadEscaped decodes them, so the single
// backslashes here match the doubled ones in the file.
constexpr const char* EMULATOR_KEY = "Software\\CodePoet Computing\\WinUAE";
constexpr const char* VERSION_VALUE = "Version";

// Registry types whose data is a text for a string read.
constexpr unsigned long REG_SZ = 1;
constexpr unsigned long REG_EXPAND_SZ = 2;

// Picks one to four bytes by range: U+00E9 gives 0xC0|3 = C3, then 0x80|0x29 = A9. Its callers
// pass at most 0x10FFFF.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

/// UTF-16 code units as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::vector<char16_t>& units)
{
    std::string out;
    // Pairs a high surrogate with a following low one: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = U+1F600.
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00
            && units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

// -1 marks a non-hex character, which ends a \x run or rejects a type number.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Reads an escaped string from `pos` up to the unescaped `end` character, as
/// Wine writes names and string data: \a \b \e \f \n \r \t \v, \x with up to four
/// hex digits, \ with up to three octal digits, and \ before any other character
/// for that character. Leaves `pos` behind `end`; nothing when `end` is missing.
std::optional<std::string> ReadEscaped(const std::string& line, std::size_t& pos, char end)
{
    // Collects UTF-16 units because \x gives up to 16 bits, and converts once at the end so
    // escaped surrogate halves can join.
    std::vector<char16_t> units;
    while (pos < line.size() && line[pos] != end) {
        const unsigned char c = static_cast<unsigned char>(line[pos++]);
        // A backslash as the very last byte is kept, then the missing end gives nothing.
        if (c != '\\' || pos == line.size()) {
            // Wine writes plain ASCII; other bytes are taken as Latin-1.
            units.push_back(c);
            continue;
        }
        const char escaped = line[pos++];
        switch (escaped) {
        case 'a':
            units.push_back(0x07);
            break;
        case 'b':
            units.push_back(0x08);
            break;
        case 'e':
            units.push_back(0x1B);
            break;
        case 'f':
            units.push_back(0x0C);
            break;
        case 'n':
            units.push_back(0x0A);
            break;
        case 'r':
            units.push_back(0x0D);
            break;
        case 't':
            units.push_back(0x09);
            break;
        case 'v':
            units.push_back(0x0B);
            break;
        case 'x': {
            unsigned value = 0;
            int digits = 0;
            // \x41 gives 'A', and \x00e9 gives U+00E9. At most four digits are taken, so \x41fz
            // reads 0x41F and then 'z'.
            for (; digits < 4 && pos < line.size() && HexDigit(line[pos]) >= 0; ++digits)
                value = value * 16 + static_cast<unsigned>(HexDigit(line[pos++]));
            // \x followed by no hex digit stands for a plain 'x'.
            units.push_back(digits == 0 ? u'x' : static_cast<char16_t>(value));
            break;
        }
        default:
            // \101 gives 65. Three octal digits reach at most 0777 = 511, which fits a unit.
            if (escaped >= '0' && escaped <= '7') {
                unsigned value = static_cast<unsigned>(escaped - '0');
                for (int digits = 1; digits < 3 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7'; ++digits)
                    value = value * 8 + static_cast<unsigned>(line[pos++] - '0');
                units.push_back(static_cast<char16_t>(value));
            } else {
                units.push_back(static_cast<unsigned char>(escaped));
            }
        }
    }
    if (pos == line.size())
        return std::nullopt;
    ++pos;
    return Utf16ToUtf8(units);
}

// A text shorter than the prefix compares unequal, so it gives false.
bool StartsWith(const std::string& text, std::size_t pos, const char* prefix)
{
    return text.compare(pos, std::char_traits<char>::length(prefix), prefix) == 0;
}

/// The type number of "str(2):" or "hex(2):" at `pos`, leaving `pos` behind the ":".
std::optional<unsigned long> ReadTypeNumber(const std::string& data, std::size_t& pos)
{
    // Takes the first "):" after `pos`. "str(2):" gives 2, while "():" or a non-hex digit gives
    // nothing, which then equals no type.
    const std::size_t close = data.find("):", pos);
    if (close == std::string::npos || close == pos)
        return std::nullopt;
    unsigned long type = 0;
    for (std::size_t i = pos; i < close; ++i) {
        const int digit = HexDigit(data[i]);
        if (digit < 0)
            return std::nullopt;
        type = type * 16 + static_cast<unsigned long>(digit);
    }
    pos = close + 2;
    return type;
}

/// Bytes written as "41,00,42,00", continuation already joined; the text up to
/// its first NUL, read as UTF-16LE.
std::string HexStringData(const std::string& bytes_text)
{
    std::vector<unsigned char> bytes;
    std::istringstream in(bytes_text);
    std::string item;
    // Blank items are skipped. "41,00,42,00" gives units 0x0041 and 0x0042, which make "AB", and
    // an odd last byte is dropped.
    while (std::getline(in, item, ',')) {
        std::size_t start = item.find_first_not_of(" \t");
        if (start == std::string::npos)
            continue;
        bytes.push_back(static_cast<unsigned char>(std::strtoul(item.c_str() + start, nullptr, 16)));
    }
    std::vector<char16_t> units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return Utf16ToUtf8(units);
}

// exists is always true, since the value line was found. Only string data, of a string type, sets
// is_text.
InstalledVersion ParseValueData(const std::string& data)
{
    InstalledVersion found;
    found.exists = true;
    std::size_t pos = 0;
    // Bare quoted data is a plain string.
    std::optional<unsigned long> type = REG_SZ;
    if (StartsWith(data, 0, "str(")) {
        pos = 4;
        type = ReadTypeNumber(data, pos);
    } else if (StartsWith(data, 0, "hex(")) {
        pos = 4;
        type = ReadTypeNumber(data, pos);
        // hex data of any other type is kept as existing but not text.
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            found.is_text = true;
            found.text = HexStringData(data.substr(pos));
        }
        return found;
    } else if (data.empty() || data[0] != '"') {
        return found; // dword:, hex: (binary) or unknown: not a text
    }
    // str(n) of another type, or no quote after the colon, leaves it as not text.
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || pos >= data.size() || data[pos] != '"')
        return found;
    ++pos;
    // An unterminated quote leaves it as not text.
    if (std::optional<std::string> text = ReadEscaped(data, pos, '"')) {
        found.is_text = true;
        found.text = std::move(*text);
    }
    return found;
}

} // namespace

WineRegistryVersionSource::WineRegistryVersionSource(std::string registry_file)
    : m_registry_file(std::move(registry_file))
{
}

InstalledVersion WineRegistryVersionSource::ReadVersion()
{
    // Whatever goes wrong reads as "not installed": the check shows that and
    // disables the start controls.
    try {
        // An empty path given to the constructor is resolved at each call, so it follows the
        // environment.
        const std::string path = m_registry_file.empty() ? WineUserRegistryFile() : m_registry_file;
        if (path.empty())
            return {};
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return {};
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Reaching the end sets eof and fail, which are normal. Only bad marks a read error.
        if (in.bad())
            return {};
        return FindRegistryValue(text, EMULATOR_KEY, VERSION_VALUE);
    } catch (...) {
        return {};
    }
}

std::string WineUserRegistryFile()
{
    // WINEPREFIX wins over HOME, and either one empty counts as unset. With neither, the empty
    // path reads as not installed.
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix != nullptr && *prefix != '\0')
        return std::string(prefix) + "/user.reg";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return std::string(home) + "/.wine/user.reg";
    return {};
}

InstalledVersion FindRegistryValue(
    const std::string& registry_text, const std::string& key, const std::string& value_name)
{
    std::vector<std::string> lines;
    std::istringstream in(registry_text);
    for (std::string line; std::getline(in, line);) {
        // Stripping the CR makes CRLF files read like LF ones.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }

    bool in_key = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // 1 skips the opening "[" or quote, for both kinds of line.
        std::size_t pos = 1;
        if (StartsWith(line, 0, "[")) {
            // "[Software\\Maker\\Program] 1700000000": the time stamp behind the name is ignored.
            const std::optional<std::string> name = ReadEscaped(line, pos, ']');
            // Each header resets the flag, so the next key ends the section. A header without "]"
            // matches nothing.
            in_key = name && text::EqualsIgnoreCase(*name, key);
            continue;
        }
        // Only quoted names are values here; other lines inside the key are skipped.
        if (!in_key || !StartsWith(line, 0, "\""))
            continue;
        const std::optional<std::string> name = ReadEscaped(line, pos, '"');
        // The name must be followed directly by "=".
        if (!name || pos >= line.size() || line[pos] != '=' || !text::EqualsIgnoreCase(*name, value_name))
            continue;
        std::string value_data = line.substr(pos + 1);
        // Long hex data goes on over lines that end in "\".
        while (StartsWith(value_data, 0, "hex") && !value_data.empty() && value_data.back() == '\\'
            && i + 1 < lines.size()) {
            // "hex(1):41,00,\" and the next line "  42,00" join into "hex(1):41,00,  42,00", and
            // HexStringData skips the blanks.
            value_data.pop_back();
            value_data += lines[++i];
        }
        // The first matching value wins, and later duplicates are not read.
        return ParseValueData(value_data);
    }
    // A missing key or value reads as not installed.
    return {};
}

} // namespace platform::linux_desktop

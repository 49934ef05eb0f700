#include "launcher/WhdloadSlave.h"

#include <cstdint>
#include <optional>

namespace launcher {
namespace {

constexpr std::uint32_t HUNK_HEADER = 0x3F3;
constexpr std::uint32_t HUNK_CODE = 0x3E9;
constexpr std::size_t KICK_NAME_OFFSET = 42; ///< ws_kickname, a word offset from the header's start
constexpr std::size_t KICK_CRC_OFFSET = 48; ///< ws_kickcrc; $FFFF marks a table of choices
constexpr std::uint16_t FIRST_KICK_VERSION = 16;
constexpr std::size_t MAX_KICK_CHOICES = 16;

std::optional<std::uint32_t> Long(std::string_view bytes, std::size_t offset)
{
    if (offset > bytes.size() || bytes.size() - offset < 4)
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

std::optional<std::uint16_t> Word(std::string_view bytes, std::size_t offset)
{
    if (offset > bytes.size() || bytes.size() - offset < 2)
        return std::nullopt;
    return static_cast<std::uint16_t>(
        (static_cast<unsigned char>(bytes[offset]) << 8) | static_cast<unsigned char>(bytes[offset + 1]));
}

/// The code of the first hunk when it is a code hunk; empty otherwise.
std::string_view FirstCodeHunk(std::string_view file)
{
    if (Long(file, 0) != HUNK_HEADER)
        return {};
    std::size_t position = 4;
    // Resident library names, none in an executable: a list ended by a zero long.
    for (;;) {
        const std::optional<std::uint32_t> names = Long(file, position);
        if (!names)
            return {};
        position += 4;
        if (*names == 0)
            break;
        if (*names > file.size() / 4)
            return {};
        position += static_cast<std::size_t>(*names) * 4;
    }
    const std::optional<std::uint32_t> first = Long(file, position + 4);
    const std::optional<std::uint32_t> last = Long(file, position + 8);
    if (!first || !last || *last < *first || *last - *first >= file.size() / 4)
        return {};
    position += 12 + (static_cast<std::size_t>(*last - *first) + 1) * 4;
    if (Long(file, position) != HUNK_CODE)
        return {};
    const std::optional<std::uint32_t> longs = Long(file, position + 4);
    position += 8;
    if (!longs || *longs > (file.size() - std::min(position, file.size())) / 4)
        return {};
    return file.substr(position, static_cast<std::size_t>(*longs) * 4);
}

/// The NUL-ended name at `offset` of the header; empty when it does not end
/// inside the hunk or holds a byte that cannot be in a file name.
std::string NameAt(std::string_view code, std::size_t offset)
{
    if (offset == 0 || offset >= code.size())
        return {};
    const std::size_t end = code.find('\0', offset);
    if (end == std::string_view::npos)
        return {};
    std::string name(code.substr(offset, end - offset));
    for (const char byte : name)
        if (static_cast<unsigned char>(byte) < 0x20 || byte == '/' || byte == ':' || byte == '"')
            return {};
    return name;
}

} // namespace

SlaveKickstarts ReadSlaveKickstarts(std::string_view slave_file)
{
    SlaveKickstarts kickstarts;
    const std::string_view code = FirstCodeHunk(slave_file);
    if (code.size() < KICK_CRC_OFFSET + 2 || code.substr(4, 8) != "WHDLOADS"
        || Word(code, 12).value_or(0) < FIRST_KICK_VERSION)
        return kickstarts;
    const std::uint16_t name_offset = Word(code, KICK_NAME_OFFSET).value_or(0);
    if (Word(code, KICK_CRC_OFFSET).value_or(0) != 0xFFFF) {
        const std::string name = NameAt(code, name_offset);
        if (!name.empty())
            kickstarts.names.push_back(name);
        return kickstarts;
    }
    // A table of the images the slave accepts: pairs of a CRC word and a name
    // offset, ended by a zero CRC.
    kickstarts.any_of = true;
    for (std::size_t entry = 0; entry < MAX_KICK_CHOICES; ++entry) {
        const std::size_t at = name_offset + entry * 4;
        if (Word(code, at).value_or(0) == 0)
            break;
        const std::string name = NameAt(code, Word(code, at + 2).value_or(0));
        if (!name.empty())
            kickstarts.names.push_back(name);
    }
    return kickstarts;
}

} // namespace launcher

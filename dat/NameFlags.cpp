#include "dat/NameFlags.h"

#include "dat/ConfigNumbers.h"

namespace dat {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// Reads a decimal number of at most 6 digits at `at`, moving past it; false when
/// there is none or it goes on.
bool ReadNumber(std::string_view text, std::size_t& at, int& value)
{
    const std::size_t start = at;
    value = 0;
    while (at < text.size() && IsDigit(text[at]) && at - start < 6)
        value = value * 10 + (text[at++] - '0');
    return at > start && (at == text.size() || !IsDigit(text[at]));
}

/// Reads `literal` at `at`, moving past it; false when the text differs there.
bool ReadLiteral(std::string_view text, std::size_t& at, std::string_view literal)
{
    if (!text.substr(at).starts_with(literal))
        return false;
    at += literal.size();
    return true;
}

/// The "(Disk N of M)" at `open`; nothing when the text there is not one.
std::optional<DiskPart> DiskPartAt(std::string_view name, std::size_t open)
{
    DiskPart part { open, 0, 0, 0 };
    std::size_t at = open;
    if (ReadLiteral(name, at, "(Disk ") && ReadNumber(name, at, part.disk) && ReadLiteral(name, at, " of ")
        && ReadNumber(name, at, part.disks) && ReadLiteral(name, at, ")")) {
        part.end = at;
        return part;
    }
    return std::nullopt;
}

} // namespace

NameFlags ReadNameFlags(std::string_view name)
{
    NameFlags flags;
    flags.aga = FlagsAga(name);
    for (std::size_t open = name.find("(Disk "); open != std::string_view::npos && !flags.disk_part;
         open = name.find("(Disk ", open + 1))
        flags.disk_part = DiskPartAt(name, open);
    return flags;
}

} // namespace dat

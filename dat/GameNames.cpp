#include "dat/GameNames.h"

#include "text/ControlBytes.h"

#include <algorithm>

namespace dat {
namespace {

bool IsForbidden(char c)
{
    // "=" ends the name part of an INI line; control characters include CR and LF,
    // which split the line, and 0x1A, which ends the file for the reader.
    return text::IsControlByte(c) || c == '=';
}

} // namespace

std::string DatabaseName(std::string_view dat_name)
{
    std::string name(dat_name);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

std::optional<SkipReason> NameProblem(std::string_view name)
{
    if (std::any_of(name.begin(), name.end(), IsForbidden))
        return SkipReason::ForbiddenCharacter;
    const char first = name.empty() ? '\0' : name.front();
    if (!((first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9')))
        return SkipReason::BadFirstCharacter;
    if (name.back() == ' ')
        return SkipReason::TrailingBlank;
    return std::nullopt;
}

} // namespace dat

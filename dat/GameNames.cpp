#include "dat/GameNames.h"

#include <algorithm>

namespace dat {

std::string DatabaseName(std::string name)
{
    if (!name.empty() && name.front() >= 'a' && name.front() <= 'z')
        name.front() = static_cast<char>(name.front() - 'a' + 'A');
    return name;
}

std::optional<SkipReason> NameProblem(const std::string& name)
{
    // "=" ends the name part of an INI line; control characters include CR and LF,
    // which split the line, and 0x1A, which ends the file for the reader.
    const bool forbidden = std::any_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '=' || byte < 0x20 || byte == 0x7F;
    });
    if (forbidden)
        return SkipReason::ForbiddenCharacter;
    const char first = name.empty() ? '\0' : name.front();
    if (!((first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9')))
        return SkipReason::BadFirstCharacter;
    if (name.back() == ' ')
        return SkipReason::TrailingBlank;
    return std::nullopt;
}

} // namespace dat

#pragma once

#include <string_view>

namespace dat {

/// A capital A .. Z made small; every other byte unchanged. Names are compared this
/// way by the launcher's lookups, whatever the locale.
inline char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Whether `a` sorts before `b` when ASCII letters are compared without case and
/// other bytes as unsigned numbers.
bool LessIgnoreCase(std::string_view a, std::string_view b);

} // namespace dat

#include "dat/IgnoreCase.h"

#include <algorithm>

namespace dat {

bool LessIgnoreCase(std::string_view a, std::string_view b)
{
    // Names that sort near each other share long prefixes; equal bytes need no folding.
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] == b[i])
            continue;
        const auto x = static_cast<unsigned char>(LowerAscii(a[i]));
        const auto y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

} // namespace dat

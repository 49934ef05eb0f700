#include "dat/ConfigNumbers.h"

#include "data/EmulatorContract.h"

#include <algorithm>

namespace dat {

bool IsConfigNumber(const std::string& number)
{
    return number == data::NO_CONFIG_NUMBER || data::HasConfigVariant(number);
}

bool StartsWithAgaFlag(std::string_view text)
{
    return text.starts_with("(AGA)") || text.starts_with("(A1200)");
}

bool FlagsAga(std::string_view name)
{
    for (std::size_t open = name.find("(A"); open != std::string_view::npos; open = name.find("(A", open + 2)) {
        if (StartsWithAgaFlag(name.substr(open)))
            return true;
    }
    return false;
}

bool FlagsAga(std::string_view head, std::string_view tail)
{
    if (FlagsAga(head) || FlagsAga(tail))
        return true;
    // A flag across the seam begins in the last bytes of `head` and ends in the first
    // of `tail`, each fewer than the longest flag.
    constexpr std::size_t REACH = std::string_view("(A1200)").size() - 1;
    char seam[2 * REACH];
    const std::string_view head_end = head.substr(head.size() - std::min(head.size(), REACH));
    const std::string_view tail_start = tail.substr(0, REACH);
    std::copy(head_end.begin(), head_end.end(), seam);
    std::copy(tail_start.begin(), tail_start.end(), seam + head_end.size());
    return FlagsAga(std::string_view(seam, head_end.size() + tail_start.size()));
}

} // namespace dat

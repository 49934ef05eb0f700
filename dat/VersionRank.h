#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

namespace dat {

/// The flags in square brackets of a TOSEC name part, in order: "[a2][TP1#4]"
/// gives "a2" and "TP1#4". Text outside brackets is passed over.
std::vector<std::string> BracketFlags(std::string_view text);

/// How a player ranks a version of a disk by its TOSEC flags; the lower the
/// better: verified "[!]", then no flags, then only informative flags (anything
/// TOSEC does not name a dump flag, such as a compilation's "[TP1#4]"), then the
/// alternates "[a]", "[a2]", ... in order, then fixed, cracked, trained, hacked,
/// modified and the other dump flags, and last the bad dumps "[b]", "[b2]", ....
/// A version of several dump flags ranks by its worst.
struct VersionRank {
    int category = 0;
    int number = 0; ///< N of a dump flag "[aN]" or "[bN]" ("[a]" is 1), 0 without one

    auto operator<=>(const VersionRank&) const = default;
};

/// The rank of a version whose flags that count are `flags` (BracketFlags).
VersionRank RankOf(const std::vector<std::string>& flags);

} // namespace dat

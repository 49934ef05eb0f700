#include "dat/VersionRank.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace dat {
namespace {

enum Category { VERIFIED, UNFLAGGED, INFORMATIVE, ALTERNATE, CHANGED, BAD };

/// TOSEC's dump flags that mark a copy changed from the original: fixed, cracked,
/// trained, hacked, modified, overdump, pirate, translated, with a virus.
constexpr std::array<std::string_view, 9> CHANGED_FLAGS = { "f", "cr", "t", "h", "m", "o", "p", "tr", "v" };
/// Bad dump and underdump: a copy that may not run at all.
constexpr std::array<std::string_view, 2> BAD_FLAGS = { "b", "u" };

/// The letters a flag begins with: "a2" gives "a", "cr Team" gives "cr".
std::string_view KindOf(std::string_view flag)
{
    const auto end
        = std::find_if(flag.begin(), flag.end(), [](char c) { return !std::isalpha(static_cast<unsigned char>(c)); });
    return flag.substr(0, static_cast<std::size_t>(end - flag.begin()));
}

bool IsOneOf(std::string_view kind, auto const& kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

/// N of a flag of one letter and a number, such as "a2" or "b3"; 1 for "a", "b"
/// and any other flag.
int NumberOf(std::string_view flag)
{
    int number = 0;
    for (std::size_t at = 1; at < flag.size() && std::isdigit(static_cast<unsigned char>(flag[at])) && number < 10000;
         ++at)
        number = number * 10 + (flag[at] - '0');
    return std::max(number, 1);
}

} // namespace

std::vector<std::string> BracketFlags(std::string_view text)
{
    std::vector<std::string> flags;
    for (std::size_t open = text.find('['); open != std::string_view::npos; open = text.find('[', open + 1)) {
        const std::size_t close = text.find(']', open);
        if (close == std::string_view::npos)
            break;
        flags.emplace_back(text.substr(open + 1, close - open - 1));
        open = close;
    }
    return flags;
}

VersionRank RankOf(const std::vector<std::string>& flags)
{
    std::optional<VersionRank> worst_dump;
    bool verified = false;
    bool informative = false;
    for (const std::string& flag : flags) {
        const std::string_view kind = KindOf(flag);
        std::optional<VersionRank> dump;
        if (flag == "!")
            verified = true;
        else if (IsOneOf(kind, BAD_FLAGS))
            dump = VersionRank { BAD, NumberOf(flag) };
        else if (IsOneOf(kind, CHANGED_FLAGS))
            dump = VersionRank { CHANGED, NumberOf(flag) };
        else if (kind == "a")
            dump = VersionRank { ALTERNATE, NumberOf(flag) };
        else
            informative = true;
        if (dump && (!worst_dump || *worst_dump < *dump))
            worst_dump = dump;
    }
    if (worst_dump)
        return *worst_dump;
    return { verified ? VERIFIED : informative ? INFORMATIVE : UNFLAGGED, 0 };
}

} // namespace dat

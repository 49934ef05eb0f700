/*
 * Matches file names against masks of "*" and "?", letters compared without case. A name without a
 * dot gets a second try with a dot appended when the mask ends in ".*".
 */
#include "platform/FileNameMask.h"

#include "text/AsciiText.h"

namespace platform {
namespace {

bool MatchesWildcards(const std::string& name, const std::string& mask)
{
    // Greedy wildcard match with backtracking to the last "*".
    std::size_t n = 0;
    std::size_t m = 0;
    std::size_t star = std::string::npos;
    std::size_t resume = 0;
    // On a mismatch after a "*", the star takes one more name character and matching resumes;
    // "ab.txt" against "*.txt" retries from n=1 and n=2 before "." matches.
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            star = m++;
            resume = n;
        } else if (m < mask.size() && (mask[m] == '?' || text::LowerAscii(mask[m]) == text::LowerAscii(name[n]))) {
            ++m;
            ++n;
        } else if (star != std::string::npos) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "abc" matches "abc**".
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

} // namespace

bool MatchesMask(const std::string& name, const std::string& mask)
{
    if (MatchesWildcards(name, mask))
        return true;
    const bool any_extension = mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0;
    // "README" fails "*.*" but "README." passes: "*" takes "README", "." matches, and the last "*"
    // takes nothing.
    return any_extension && name.find('.') == std::string::npos && MatchesWildcards(name + ".", mask);
}

} // namespace platform

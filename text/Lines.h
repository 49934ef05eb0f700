#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace text {

/// Calls `visit` with each line of `text`, split at LF and without it, in order; a
/// last line without LF counts, and an LF at the very end starts no further line.
/// CR bytes stay in the lines: each reader has its own rule for them. A `visit`
/// that returns bool ends the walk by returning false.
template <typename Visit> void ForEachLine(std::string_view text, Visit&& visit)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        if constexpr (std::is_same_v<std::invoke_result_t<Visit, std::string_view>, bool>) {
            if (!visit(line))
                return;
        } else {
            visit(line);
        }
    }
}

} // namespace text

#pragma once

#include <string>
#include <string_view>

namespace dat {

/// `text` as a terminal can show it without being driven by it: a backslash as
/// "\\", LF, CR and tab as "\n", "\r" and "\t", every other byte below 0x20 and
/// 0x7F as "\xHH"; all other bytes, UTF-8 included, as they are.
std::string PrintableText(std::string_view text);

} // namespace dat

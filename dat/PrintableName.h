#pragma once

#include <string>
#include <string_view>

namespace dat {

/// `name` with every control byte (below 0x20, and 0x7F) written as "\xNN" and
/// every "\" as "\\", so that a printed name stays on its line and shows what it
/// holds; other bytes, UTF-8 included, stay as they are.
std::string PrintableName(std::string_view name);

} // namespace dat

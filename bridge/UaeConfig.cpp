#include "bridge/UaeConfig.h"

#include "text/Lines.h"

namespace bridge {

UaeConfig UaeConfig::Parse(const std::string& text)
{
    UaeConfig config;
    text::ForEachLine(text, [&config](std::string_view line) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return;
        config.m_values[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
    });
    return config;
}

std::optional<std::string> UaeConfig::Value(const std::string& key) const
{
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

} // namespace bridge

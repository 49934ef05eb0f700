/*
 * Parses UAE configuration text into key=value pairs, keeping both the last value of each key and
 * every value in order, for Value and AllValues.
 */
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
        // Lines without '=' or with an empty key are skipped; an empty value after '=' is kept.
        if (equals == std::string_view::npos || equals == 0)
            return;
        const std::string key(line.substr(0, equals));
        // For a repeated key the last line wins here, while m_all_values keeps every line in
        // order.
        config.m_values[key] = std::string(line.substr(equals + 1));
        config.m_all_values[key].push_back(std::string(line.substr(equals + 1)));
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

std::vector<std::string> UaeConfig::AllValues(const std::string& key) const
{
    const auto found = m_all_values.find(key);
    return found == m_all_values.end() ? std::vector<std::string>() : found->second;
}

} // namespace bridge

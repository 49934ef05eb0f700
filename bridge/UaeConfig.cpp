#include "bridge/UaeConfig.h"

namespace bridge {

UaeConfig UaeConfig::Parse(const std::string& text)
{
    UaeConfig config;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        config.m_values[line.substr(0, equals)] = line.substr(equals + 1);
    }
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

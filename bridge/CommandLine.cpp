#include "bridge/CommandLine.h"

namespace bridge {
namespace {

bool NeedsQuotes(const std::string& word)
{
    if (word.empty())
        return true;
    for (const unsigned char c : word) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || std::string("-_=./,:+@%").find(static_cast<char>(c)) != std::string::npos;
        if (!plain)
            return true;
    }
    return false;
}

} // namespace

std::string CommandLineForLog(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& word : arguments) {
        if (!line.empty())
            line += ' ';
        if (!NeedsQuotes(word)) {
            line += word;
            continue;
        }
        line += '\'';
        for (const char c : word)
            line += (c == '\'') ? std::string("'\\''") : std::string(1, c);
        line += '\'';
    }
    return line;
}

} // namespace bridge

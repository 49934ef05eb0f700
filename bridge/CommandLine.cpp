/*
 * Renders an argument list as one log line, choosing for each word between the bare, single-quoted
 * and $'...' forms.
 */
#include "bridge/CommandLine.h"

#include "text/ControlBytes.h"

namespace bridge {
namespace {

bool NeedsQuotes(const std::string& word)
{
    // An empty word is quoted as '' so that it still shows as an argument.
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

std::string SingleQuoted(const std::string& word)
{
    std::string quoted = "'";
    for (const char c : word)
        quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Inside $'...' a backslash starts an escape, so it and the quote are escaped too.
std::string DollarQuoted(const std::string& word)
{
    std::string quoted = "$'";
    for (const char c : word) {
        if (c == '\\' || c == '\'')
            quoted += '\\';
        quoted += c;
    }
    // Backslashes and quotes are escaped first, so the backslashes that EscapeControlBytes adds
    // are not doubled.
    return text::EscapeControlBytes(quoted) + "'";
}

} // namespace

std::string CommandLineForLog(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& word : arguments) {
        if (!line.empty())
            line += ' ';
        // Control bytes are tested before quoting, since single quotes would leave them raw in the
        // line.
        if (text::HoldsControlByte(word))
            line += DollarQuoted(word);
        else if (NeedsQuotes(word))
            line += SingleQuoted(word);
        else
            line += word;
    }
    return line;
}

} // namespace bridge

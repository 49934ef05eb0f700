/*
 * Reads a whole file into a string, and replaces a file by writing "<path>.tmp" beside it and
 * renaming that over the target, so that a reader sees either the old content or the new content.
 */
#include "tools/test_emulator/FileText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tools {

std::optional<std::string> ReadText(const std::string& path)
{
    // Binary mode keeps bytes such as "\r" as they are; a file that exists but is empty gives an
    // empty string, not nullopt.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteTextAtomically(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // The stream is checked after close so that flush failures count; on any failure the temporary
    // file is removed and the target keeps its old content.
    if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        throw std::runtime_error("Cannot write " + path + ": " + reason);
    }
}

} // namespace tools

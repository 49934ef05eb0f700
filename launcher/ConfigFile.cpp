#include "launcher/ConfigFile.h"

#include "data/ReplaceFile.h"

namespace launcher {

void WriteConfigFile(const std::string& path, const std::vector<std::string>& lines)
{
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += "\r\n";
    }
    // Replaced whole: the emulator never reads a torn file.
    data::ReplaceFile(path, content);
}

} // namespace launcher

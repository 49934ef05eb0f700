#include "launcher/ConfigFile.h"

namespace launcher {

void WriteConfigFile(platform::FileSystem& files, const std::string& path, const std::vector<std::string>& lines)
{
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += "\r\n";
    }
    // Replaced whole: the emulator never reads a torn file.
    files.ReplaceFile(path, content);
}

} // namespace launcher

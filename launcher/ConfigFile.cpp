#include "launcher/ConfigFile.h"

#include "platform/IoError.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace launcher {
namespace {

void WriteAll(int fd, const std::string& content, const std::string& path)
{
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t count = ::write(fd, content.data() + written, content.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw platform::MakeIoError("write", path, errno);
        }
        written += static_cast<std::size_t>(count);
    }
}

} // namespace

void WriteConfigFile(const std::string& path, const std::vector<std::string>& lines)
{
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += "\r\n";
    }

    // A sibling file renamed over the old one: the emulator never reads a torn
    // file, and a link named like the file is replaced rather than written through.
    std::string temp_path = path + ".XXXXXX";
    const int fd = ::mkstemp(temp_path.data());
    if (fd < 0)
        throw platform::MakeIoError("write", path, errno);
    try {
        WriteAll(fd, content, path);
    } catch (...) {
        ::close(fd);
        ::unlink(temp_path.c_str());
        throw;
    }
    if (::close(fd) != 0 || ::rename(temp_path.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp_path.c_str());
        throw platform::MakeIoError("write", path, error);
    }
}

} // namespace launcher

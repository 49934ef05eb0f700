/*
 * Replaces a file by writing its content to a hidden temporary file that mkstemp creates beside
 * it, then renaming that file over the target. The temporary file gets the old file's permission
 * bits, or the mode a new file would get. On any failure it is unlinked and platform::IoError
 * names the target path.
 */
#include "data/ReplaceFile.h"

#include "platform/IoError.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace data {
namespace {

void WriteAll(int fd, const std::string& content, const std::string& path)
{
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop advances until all are written; EINTR
        // retries.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw platform::MakeIoError("write", path, errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

/// The mode a new file gets from this process: 0666 less the umask.
mode_t NewFileMode()
{
    // The umask can only be read by setting it, so it is set to 0 and restored at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

constexpr const char* TEMPORARY_MARK = ".tmp-";

/// `path` with its file name turned into a mkstemp() template matching TemporaryFileMask().
std::string TemporaryFileTemplate(const std::string& path)
{
    const std::size_t name_start = path.rfind('/') + 1; // npos + 1 is 0: a bare name
    // For "/a/games.dat" this gives "/a/.games.dat.tmp-XXXXXX"; mkstemp replaces the six X.
    return path.substr(0, name_start) + "." + path.substr(name_start) + TEMPORARY_MARK + "XXXXXX";
}

} // namespace

std::string TemporaryFileMask(const std::string& file_name)
{
    return "." + file_name + TEMPORARY_MARK + "??????";
}

void ReplaceFile(const std::string& path, const std::string& content)
{
    std::string temp_path = TemporaryFileTemplate(path);
    const int fd = ::mkstemp(temp_path.data());
    if (fd < 0)
        throw platform::MakeIoError("write", path, errno);
    try {
        struct stat old_info { };
        ::fchmod(fd, ::stat(path.c_str(), &old_info) == 0 ? (old_info.st_mode & 07777) : NewFileMode());
        WriteAll(fd, content, path);
    } catch (...) {
        ::close(fd);
        ::unlink(temp_path.c_str());
        throw;
    }
    // The close is checked before the rename, because a failed close can report a lost write.
    // errno is saved before unlink can change it.
    if (::close(fd) != 0 || ::rename(temp_path.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp_path.c_str());
        throw platform::MakeIoError("write", path, error);
    }
}

} // namespace data

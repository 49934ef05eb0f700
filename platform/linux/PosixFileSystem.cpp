/*
 * Puts the file system interface onto POSIX calls. Stat follows links and reports type, size,
 * nanosecond times and device and inode numbers. ListFolder takes entry types from the listing and
 * falls back to status calls. Reads open through OpenRegularFile, so FIFOs, sockets and devices
 * never block and read as missing. PosixInputFile owns the descriptor it is given and closes it
 * when destroyed. Read failures throw the I/O error built from the path and errno, while the
 * delete and rename calls only report success as a bool.
 */
#include "platform/linux/PosixFileSystem.h"

#include "platform/IoError.h"
#include "platform/linux/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::linux_desktop {
namespace {

class PosixInputFile : public InputFile {
public:
    PosixInputFile(int fd, std::string path)
        : m_fd(fd)
        , m_path(std::move(path))
    {
    }
    ~PosixInputFile() override { ::close(m_fd); }

    // Stops short of `size` only at end of file. With 10 bytes left and a size of 4096 it returns
    // 10, and the next call returns 0. It retries after EINTR and throws on any other error.
    std::size_t Read(unsigned char* buffer, std::size_t size) override
    {
        std::size_t total = 0;
        while (total < size) {
            const ssize_t got = ::read(m_fd, buffer + total, size - total);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                throw MakeIoError("read", m_path, errno);
            }
            if (got == 0)
                break;
            total += static_cast<std::size_t>(got);
        }
        return total;
    }

private:
    int m_fd;
    std::string m_path;
};

// Seconds times 1e9 plus nanoseconds, so 2 s and 5 ns give 2000000005.
int64_t Nanoseconds(const timespec& time)
{
    return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

// Uses stat, not lstat, so a link reports its target. Any failure, a broken link among them, gives
// nothing.
std::optional<FileStat> PosixFileSystem::Stat(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    FileStat stat;
    stat.type = S_ISREG(info.st_mode) ? FileType::File : S_ISDIR(info.st_mode) ? FileType::Folder : FileType::Other;
    stat.size = static_cast<uint64_t>(info.st_size);
    stat.modified_ns = Nanoseconds(info.st_mtim);
    stat.changed_ns = Nanoseconds(info.st_ctim);
    stat.device = static_cast<uint64_t>(info.st_dev);
    stat.inode = static_cast<uint64_t>(info.st_ino);
    return stat;
}

// The result is ignored: a folder that already exists, or a failure, is silent here. The umask
// lessens 0777.
void PosixFileSystem::CreateFolder(const std::string& path)
{
    ::mkdir(path.c_str(), 0777);
}

// lstat here means a link to a folder is unlinked itself, while a real folder is refused. A
// missing path gives false.
bool PosixFileSystem::DeleteFile(const std::string& path)
{
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    return ::unlink(path.c_str()) == 0;
}

// rmdir removes only empty folders, so a folder with entries gives false.
bool PosixFileSystem::DeleteFolder(const std::string& path)
{
    return ::rmdir(path.c_str()) == 0;
}

bool PosixFileSystem::RenameNoReplace(const std::string& from, const std::string& to)
{
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// A folder that cannot be opened gives an empty list, the same as an empty folder. Entries come in
// readdir's order.
std::vector<FolderEntry> PosixFileSystem::ListFolder(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return entries;
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    while (const dirent* item = ::readdir(dir)) {
        const std::string name = item->d_name;
        if (name == "." || name == "..")
            continue;
        FolderEntry entry;
        entry.name = name;
        // The listing's own type saves a status call per entry; links and file
        // systems that do not report types need one.
        if (item->d_type == DT_DIR || item->d_type == DT_REG) {
            entry.is_folder = item->d_type == DT_DIR;
        } else {
            struct stat link_info { };
            if (::lstat((prefix + name).c_str(), &link_info) != 0)
                continue; // vanished during the walk
            // A link's is_folder comes from its target, so a broken link is still listed, as a
            // link that is not a folder.
            entry.is_link = S_ISLNK(link_info.st_mode);
            if (entry.is_link) {
                struct stat target_info { };
                entry.is_folder = ::stat((prefix + name).c_str(), &target_info) == 0 && S_ISDIR(target_info.st_mode);
            } else {
                entry.is_folder = S_ISDIR(link_info.st_mode);
            }
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    return entries;
}

// Open failures throw with the operation "open". A non-regular file fails as ENOENT.
std::unique_ptr<InputFile> PosixFileSystem::OpenRead(const std::string& path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        throw MakeIoError("open", path, errno);
    return std::make_unique<PosixInputFile>(fd, path);
}

std::optional<std::string> PosixFileSystem::ReadWholeFile(const std::string& path)
{
    // A FIFO, a socket or a device counts as missing, like a broken link.
    std::string content;
    const int error = ReadRegularFile(path, content);
    // Only ENOENT counts as missing. A folder gives EISDIR and throws.
    if (error == ENOENT)
        return std::nullopt;
    if (error != 0)
        throw MakeIoError("read", path, error);
    return content;
}

} // namespace platform::linux_desktop

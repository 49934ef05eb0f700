#include "platform/linux/LibzipReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace platform::linux_desktop {
namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using EntryStream = std::unique_ptr<zip_file_t, EntryCloser>;

std::string ReasonOfCode(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    return reason;
}

/// Opens the archive read only; on failure nothing, with libzip's error code.
Archive OpenArchive(const std::string& path, int& error_code)
{
    error_code = ZIP_ER_OK;
    return Archive(zip_open(path.c_str(), ZIP_RDONLY, &error_code));
}

bool IsFolderEntry(const std::string& name)
{
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

std::string WithBackslashes(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

std::string BareName(const std::string& name)
{
    const std::size_t separator = name.find_last_of("/\\:");
    return separator == std::string::npos ? name : name.substr(separator + 1);
}

/// The mode a new file gets from this process: 0666 less the umask.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

/// Writes the whole entry to `fd`; an empty text on success, else the reason.
std::string CopyEntry(zip_file_t* entry, int fd)
{
    std::vector<char> buffer(65536);
    for (;;) {
        const zip_int64_t got = zip_fread(entry, buffer.data(), buffer.size());
        if (got < 0)
            return zip_error_strerror(zip_file_get_error(entry));
        if (got == 0)
            return {};
        const char* data = buffer.data();
        std::size_t left = static_cast<std::size_t>(got);
        while (left > 0) {
            const ssize_t written = ::write(fd, data, left);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return std::strerror(errno);
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
}

} // namespace

ZipDirectory LibzipReader::ReadDirectory(const std::string& archive_path)
{
    ZipDirectory directory;
    int error_code = ZIP_ER_OK;
    const Archive archive = OpenArchive(archive_path, error_code);
    if (!archive) {
        // An archive that vanished since the search is no damage: it has no entries.
        if (error_code != ZIP_ER_NOENT)
            directory.error = "Cannot read the zip archive \"" + archive_path + "\": " + ReasonOfCode(error_code);
        return directory;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t info;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &info) != 0) {
            directory.error = "Cannot read the zip archive \"" + archive_path
                + "\": " + zip_error_strerror(zip_get_error(archive.get()));
            break;
        }
        if ((info.valid & ZIP_STAT_NAME) == 0 || (info.valid & ZIP_STAT_CRC) == 0)
            continue;
        const std::string name = info.name;
        if (IsFolderEntry(name))
            continue;
        directory.entries.push_back({ info.crc, WithBackslashes(name) });
    }
    return directory;
}

std::string LibzipReader::ExtractEntry(
    const std::string& archive_path, const std::string& entry_name, const std::string& target_folder)
{
    const std::string failure = "Cannot extract \"" + entry_name + "\" from the zip archive \"" + archive_path + "\": ";
    if (entry_name.empty() || entry_name == "." || entry_name == "..")
        return failure + "not a file name";

    int error_code = ZIP_ER_OK;
    const Archive archive = OpenArchive(archive_path, error_code);
    if (!archive)
        return failure + ReasonOfCode(error_code);

    // The bare name can hold no separator, so the target is always a file
    // directly inside target_folder, whatever names the archive holds.
    zip_int64_t found = -1;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count && found < 0; ++index) {
        const char* raw_name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(index), 0);
        if (raw_name == nullptr)
            return failure + zip_error_strerror(zip_get_error(archive.get()));
        const std::string name = raw_name;
        if (!IsFolderEntry(name) && BareName(name) == entry_name)
            found = index;
    }
    if (found < 0)
        return failure + ReasonOfCode(ZIP_ER_NOENT);

    const EntryStream entry(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(found), 0));
    if (!entry)
        return failure + zip_error_strerror(zip_get_error(archive.get()));

    std::string folder = target_folder;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    std::string temp_path = folder + ".zarvo-extract-XXXXXX";
    const int fd = ::mkstemp(temp_path.data());
    if (fd < 0)
        return failure + std::strerror(errno);
    ::fchmod(fd, NewFileMode());
    std::string reason = CopyEntry(entry.get(), fd);
    if (::close(fd) != 0 && reason.empty())
        reason = std::strerror(errno);
    if (reason.empty() && ::rename(temp_path.c_str(), (folder + entry_name).c_str()) != 0)
        reason = std::strerror(errno);
    if (!reason.empty()) {
        ::unlink(temp_path.c_str());
        return failure + reason;
    }
    return {};
}

} // namespace platform::linux_desktop

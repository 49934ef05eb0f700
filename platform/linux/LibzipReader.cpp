#include "platform/linux/LibzipReader.h"

#include "platform/linux/PosixFileSystem.h"
#include "platform/linux/RegularFile.h"
#include "text/ArchiveEntryName.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <isa-l/crc.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace platform::linux_desktop {
namespace {

const std::string TOO_LARGE = "the entry holds more than " + std::to_string(MAX_EXTRACTED_SIZE >> 20)
    + " MiB, far more than any floppy disk image";

// libzip reads the last 64 KiB and a little more to find the central directory.
constexpr zip_uint64_t TAIL_SIZE = 65536 + 1024;

/// An archive file as libzip reads it: the tail, where the central directory
/// lies, is read with one call when it is opened; other reads go to the file.
class ArchiveFile {
public:
    ArchiveFile() { zip_error_init(&m_error); }
    ~ArchiveFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        zip_error_fini(&m_error);
    }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    /// Opens the file and reads its tail; 0, or the errno of the failure (EISDIR
    /// for a folder, ENOENT for anything else that is not a regular file).
    int Open(const std::string& path)
    {
        struct stat info { };
        m_fd = OpenRegularFile(path, &info);
        if (m_fd < 0)
            return errno;
        m_size = static_cast<zip_uint64_t>(info.st_size);
        m_tail.resize(static_cast<std::size_t>(std::min(m_size, TAIL_SIZE)));
        m_tail_start = m_size - m_tail.size();
        return ReadAt(m_tail.data(), m_tail.size(), m_tail_start) ? 0 : errno;
    }

    /// A libzip source on this file; the file must outlive the archive opened on it.
    zip_source_t* Source(zip_error_t* error) { return zip_source_function_create(&ArchiveFile::Command, this, error); }

private:
    bool ReadAt(void* data, std::size_t length, zip_uint64_t offset)
    {
        char* out = static_cast<char*>(data);
        while (length > 0) {
            const ssize_t got = ::pread(m_fd, out, length, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                if (got == 0)
                    errno = EIO; // the file shrank meanwhile
                return false;
            }
            out += got;
            offset += static_cast<zip_uint64_t>(got);
            length -= static_cast<std::size_t>(got);
        }
        return true;
    }

    static zip_int64_t Command(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<ArchiveFile*>(state)->Run(data, length, command);
    }

    zip_int64_t Run(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            m_offset = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const zip_uint64_t count = std::min(length, m_size - std::min(m_offset, m_size));
            if (m_offset >= m_tail_start) {
                std::memcpy(data, m_tail.data() + (m_offset - m_tail_start), static_cast<std::size_t>(count));
            } else if (!ReadAt(data, static_cast<std::size_t>(count), m_offset)) {
                zip_error_set(&m_error, ZIP_ER_READ, errno);
                return -1;
            }
            m_offset += count;
            return static_cast<zip_int64_t>(count);
        }
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            zip_stat_t* info = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &m_error);
            if (info == nullptr)
                return -1;
            zip_stat_init(info);
            info->size = m_size;
            info->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t offset = zip_source_seek_compute_offset(m_offset, m_size, data, length, &m_error);
            if (offset < 0)
                return -1;
            m_offset = static_cast<zip_uint64_t>(offset);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(m_offset);
        case ZIP_SOURCE_ACCEPT_EMPTY:
            return 0; // an empty file is no archive
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_SEEKABLE | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_ACCEPT_EMPTY);
        default:
            zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    int m_fd = -1;
    zip_uint64_t m_size = 0;
    std::vector<unsigned char> m_tail;
    zip_uint64_t m_tail_start = 0;
    zip_uint64_t m_offset = 0;
    zip_error_t m_error;
};

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using EntryStream = std::unique_ptr<zip_file_t, EntryCloser>;

std::string ReasonOfCode(int code, int system_error = 0)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_error_set(&error, code, system_error);
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    return reason;
}

/// Opens the archive on `file` read only; on failure nothing, and `reason` says why.
Archive OpenArchive(ArchiveFile& file, std::string& reason)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = file.Source(&error);
    zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
        if (source != nullptr)
            zip_source_free(source);
        reason = zip_error_strerror(&error);
    }
    zip_error_fini(&error);
    return Archive(archive);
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

/// Hands the whole entry to `write` block by block and checks what was handed:
/// its size against `max_bytes` as it grows, and its CRC-32 against
/// `expected_crc` at the end (libzip leaves that check out for some entries,
/// empty ones among them). An empty text on success, else the reason, which may
/// be what `write` gave.
std::string CopyEntry(zip_file_t* entry, std::uint32_t expected_crc, std::uint64_t max_bytes,
    const std::function<std::string(const char* data, std::size_t size)>& write)
{
    std::vector<unsigned char> buffer(65536);
    std::uint64_t total = 0;
    std::uint32_t crc = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(entry, buffer.data(), buffer.size());
        if (got < 0)
            return zip_error_strerror(zip_file_get_error(entry));
        if (got == 0)
            return crc == expected_crc ? std::string() : ReasonOfCode(ZIP_ER_CRC);
        total += static_cast<std::uint64_t>(got);
        if (total > max_bytes)
            return TOO_LARGE;
        crc = crc32_gzip_refl(crc, buffer.data(), static_cast<std::uint64_t>(got));
        std::string reason = write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(got));
        if (!reason.empty())
            return reason;
    }
}

/// The content of entry `index` of `archive` into `content`, when it holds at
/// most `max_bytes`; an empty text on success, else the reason.
std::string ReadContent(zip_t* archive, zip_uint64_t index, std::uint64_t max_bytes, std::string& content)
{
    zip_stat_t info;
    if (zip_stat_index(archive, index, 0, &info) != 0)
        return zip_error_strerror(zip_get_error(archive));
    if ((info.valid & ZIP_STAT_SIZE) != 0 && info.size > max_bytes)
        return TOO_LARGE;
    const EntryStream entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return zip_error_strerror(zip_get_error(archive));
    return CopyEntry(entry.get(), info.crc, max_bytes, [&content](const char* data, std::size_t size) {
        content.append(data, size);
        return std::string();
    });
}

/// The index of the entry to extract: of the file entries whose bare name is
/// `entry_name`, the first whose CRC-32 is `crc32`, else the first of them; -1
/// when there is none, with `reason` set when the directory cannot be read.
zip_int64_t ChooseEntry(
    zip_t* archive, const std::string& entry_name, std::optional<std::uint32_t> crc32, std::string& reason)
{
    zip_int64_t first = -1;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t info;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &info) != 0) {
            reason = zip_error_strerror(zip_get_error(archive));
            return -1;
        }
        if ((info.valid & ZIP_STAT_NAME) == 0)
            continue;
        const std::string name = info.name;
        if (IsFolderEntry(name) || text::BareEntryName(name) != entry_name)
            continue;
        if (!crc32 || ((info.valid & ZIP_STAT_CRC) != 0 && info.crc == *crc32))
            return index;
        if (first < 0)
            first = index;
    }
    return first;
}

bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

ZipDirectory LibzipReader::ReadDirectory(const std::string& archive_path)
{
    return ReadDirectoryWith(archive_path, [](const ZipDirEntry&) { return false; }, 0, {});
}

ZipDirectory LibzipReader::ReadDirectoryWith(const std::string& archive_path,
    const std::function<bool(const ZipDirEntry&)>& wanted, std::uint64_t max_bytes, const EntryContent& take)
{
    ZipDirectory directory;
    const std::string failure = "Cannot read the zip archive \"" + archive_path + "\": ";
    ArchiveFile file;
    const int open_error = file.Open(archive_path);
    // An archive that vanished since the search is no damage: it has no entries.
    if (open_error == ENOENT || open_error == EISDIR)
        return directory;
    if (open_error != 0) {
        directory.error = failure + ReasonOfCode(ZIP_ER_OPEN, open_error);
        return directory;
    }
    std::string reason;
    const Archive archive = OpenArchive(file, reason);
    if (!archive) {
        directory.error = failure + reason;
        return directory;
    }
    std::vector<zip_uint64_t> indices; // of the entries listed, in libzip's count
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t info;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &info) != 0) {
            directory.error = failure + zip_error_strerror(zip_get_error(archive.get()));
            break;
        }
        if ((info.valid & ZIP_STAT_NAME) == 0 || (info.valid & ZIP_STAT_CRC) == 0)
            continue;
        const std::string name = info.name;
        if (IsFolderEntry(name))
            continue;
        directory.entries.push_back({ info.crc, WithBackslashes(name) });
        indices.push_back(static_cast<zip_uint64_t>(index));
    }
    for (std::size_t i = 0; i < directory.entries.size(); ++i) {
        ZipDirEntry& entry = directory.entries[i];
        if (!wanted(entry))
            continue;
        std::string content;
        reason = ReadContent(archive.get(), indices[i], max_bytes, content);
        if (reason.empty())
            take(entry, content, {});
        else
            take(
                entry, {}, "Cannot read \"" + entry.name + "\" in the zip archive \"" + archive_path + "\": " + reason);
    }
    return directory;
}

std::string LibzipReader::Extract(const ZipExtraction& extraction)
{
    const std::string& entry_name = extraction.entry_name;
    const std::string& archive_path = extraction.archive_path;
    const std::string target_name = extraction.target_name.empty() ? entry_name : extraction.target_name;
    const std::string failure = "Cannot extract \"" + entry_name + "\" from the zip archive \"" + archive_path + "\": ";
    // A bare name holds no separator, so an entry name with one matches nothing;
    // the target is always a file directly inside the target folder.
    if (entry_name.empty() || entry_name == "." || entry_name == ".."
        || (!extraction.target_name.empty() && !IsPlainFileName(target_name)))
        return failure + "not a file name";

    ArchiveFile file;
    const int open_error = file.Open(archive_path);
    if (open_error != 0)
        return failure + (open_error == ENOENT ? ReasonOfCode(ZIP_ER_NOENT) : ReasonOfCode(ZIP_ER_OPEN, open_error));
    std::string reason;
    const Archive archive = OpenArchive(file, reason);
    if (!archive)
        return failure + reason;

    const zip_int64_t found = ChooseEntry(archive.get(), entry_name, extraction.crc32, reason);
    if (found < 0)
        return failure + (reason.empty() ? ReasonOfCode(ZIP_ER_NOENT) : reason);
    zip_stat_t info;
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(found), 0, &info) != 0)
        return failure + zip_error_strerror(zip_get_error(archive.get()));
    if ((info.valid & ZIP_STAT_SIZE) != 0 && info.size > MAX_EXTRACTED_SIZE)
        return failure + TOO_LARGE;
    if ((info.valid & ZIP_STAT_CRC) == 0)
        return failure + ReasonOfCode(ZIP_ER_INCONS);

    const EntryStream entry(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(found), 0));
    if (!entry)
        return failure + zip_error_strerror(zip_get_error(archive.get()));

    std::string folder = extraction.target_folder;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    std::string temp_path = folder + ".zarvo-extract-XXXXXX";
    const int fd = ::mkstemp(temp_path.data());
    if (fd < 0)
        return failure + std::strerror(errno);
    ::fchmod(fd, NewFileMode());
    reason = CopyEntry(entry.get(), info.crc, MAX_EXTRACTED_SIZE, [fd](const char* data, std::size_t size) {
        const int error = WriteAll(fd, data, size);
        return error == 0 ? std::string() : std::string(std::strerror(error));
    });
    if (::close(fd) != 0 && reason.empty())
        reason = std::strerror(errno);
    if (reason.empty() && ::rename(temp_path.c_str(), (folder + target_name).c_str()) != 0)
        reason = std::strerror(errno);
    if (!reason.empty()) {
        ::unlink(temp_path.c_str());
        return failure + reason;
    }
    return {};
}

} // namespace platform::linux_desktop

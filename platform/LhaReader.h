#pragma once

#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

/// An archive could not be read: it is damaged, truncated or of a kind the reader
/// does not know. The message gives the reader's reason, without the archive's
/// path, which the caller adds.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What an archive entry is.
enum class ArchiveEntryKind {
    File,
    Folder,
    Link, ///< a symbolic link; never unpacked
};

/// One entry of an archive as its header states it.
struct ArchiveEntry {
    /// The stored folder and name, "/"-separated, exactly as stored: it may be
    /// absolute, hold ".." or be empty, so the caller judges it.
    std::string path;
    ArchiveEntryKind kind = ArchiveEntryKind::File;
    std::uint64_t size = 0; ///< the unpacked size the header declares
};

/// The entries of one LHA archive, in stored order.
class LhaArchive {
public:
    virtual ~LhaArchive() = default;

    /// The next entry's header; nothing at the end of the archive. Throws
    /// ArchiveError when a header is damaged.
    virtual std::optional<ArchiveEntry> Next() = 0;
    /// Unpacks up to `size` bytes of the current file entry; 0 at its end, which
    /// never lies beyond the declared size. The entry's checksum is checked when
    /// its end is reached. Throws ArchiveError on damaged data or a wrong
    /// checksum, and IoError when the archive file cannot be read.
    virtual std::size_t Read(unsigned char* buffer, std::size_t size) = 0;
};

/// Opens LHA (.lha, .lzh) archives.
class LhaReader {
public:
    virtual ~LhaReader() = default;

    /// The archive read from `file`, which it keeps. Throws ArchiveError when the
    /// data is no LHA archive the reader can unpack.
    virtual std::unique_ptr<LhaArchive> Open(std::unique_ptr<InputFile> file) = 0;
};

} // namespace platform

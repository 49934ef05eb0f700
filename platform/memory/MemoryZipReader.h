#pragma once

#include "platform/FileSystem.h"
#include "platform/ZipReader.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::memory {

/// Zip archives for the tests: directories as set in `directories`, and
/// extractions that are recorded and write a small file through the file system
/// given; archives listed in `problems` extract nothing and answer with their text.
class MemoryZipReader : public ZipReader {
public:
    explicit MemoryZipReader(FileSystem& files)
        : m_files(files)
    {
    }

    /// The directory set for `archive_path`; an empty one for any other.
    ZipDirectory ReadDirectory(const std::string& archive_path) override;
    /// Writes "disk from " + the archive path to the target folder + the target
    /// name (the entry name when none is given).
    std::string Extract(const ZipExtraction& extraction) override;

    /// Each wanted entry's content as set in `contents` for its name in that
    /// archive; an error naming the entry when none is set or it is too large.
    ZipDirectory ReadDirectoryWith(const std::string& archive_path,
        const std::function<bool(const ZipDirEntry&)>& wanted, std::uint64_t max_bytes,
        const EntryContent& take) override;

    std::map<std::string, ZipDirectory> directories;
    /// Entry contents by archive path and entry name (as in the directory).
    std::map<std::pair<std::string, std::string>, std::string> contents;
    std::vector<ZipExtraction> extractions;
    std::map<std::string, std::string> problems;
    std::function<void()> on_extract; ///< e.g. a request arriving meanwhile

private:
    FileSystem& m_files;
};

} // namespace platform::memory

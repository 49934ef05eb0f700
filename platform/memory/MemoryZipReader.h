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
    struct Extraction {
        std::string archive_path;
        std::string entry_name;
        std::string target_folder;
    };

    explicit MemoryZipReader(FileSystem& files)
        : m_files(files)
    {
    }

    /// The directory set for `archive_path`; an empty one for any other.
    ZipDirectory ReadDirectory(const std::string& archive_path) override;
    /// Writes "disk from " + `archive_path` to `target_folder` + `entry_name`.
    std::string ExtractEntry(
        const std::string& archive_path, const std::string& entry_name, const std::string& target_folder) override;

    std::map<std::string, ZipDirectory> directories;
    std::vector<Extraction> extractions;
    std::map<std::string, std::string> problems;
    std::function<void()> on_extract; ///< e.g. a request arriving meanwhile

private:
    FileSystem& m_files;
};

} // namespace platform::memory

#include "platform/memory/MemoryZipReader.h"

namespace platform::memory {

ZipDirectory MemoryZipReader::ReadDirectory(const std::string& archive_path)
{
    const auto found = directories.find(archive_path);
    return found == directories.end() ? ZipDirectory {} : found->second;
}

std::string MemoryZipReader::ExtractEntry(
    const std::string& archive_path, const std::string& entry_name, const std::string& target_folder)
{
    extractions.push_back({ archive_path, entry_name, target_folder });
    if (on_extract)
        on_extract();
    const auto problem = problems.find(archive_path);
    if (problem != problems.end())
        return problem->second;
    m_files.ReplaceFile(target_folder + entry_name, "disk from " + archive_path);
    return {};
}

} // namespace platform::memory

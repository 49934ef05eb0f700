#include "platform/memory/MemoryZipReader.h"

namespace platform::memory {

ZipDirectory MemoryZipReader::ReadDirectory(const std::string& archive_path)
{
    const auto found = directories.find(archive_path);
    return found == directories.end() ? ZipDirectory {} : found->second;
}

std::string MemoryZipReader::ReadEntry(
    const std::string& archive_path, std::size_t position, std::uint64_t max_bytes, std::string& content)
{
    const ZipDirectory directory = ReadDirectory(archive_path);
    const std::string name = position < directory.entries.size() ? directory.entries[position].name : std::string();
    const auto found = contents.find({ archive_path, name });
    if (found == contents.end() || found->second.size() > max_bytes)
        return "Cannot read \"" + name + "\" in the zip archive \"" + archive_path + "\"";
    content = found->second;
    return {};
}

std::string MemoryZipReader::Extract(const ZipExtraction& extraction)
{
    extractions.push_back(extraction);
    if (on_extract)
        on_extract();
    const auto problem = problems.find(extraction.archive_path);
    if (problem != problems.end())
        return problem->second;
    const std::string& name = extraction.target_name.empty() ? extraction.entry_name : extraction.target_name;
    m_files.ReplaceFile(extraction.target_folder + name, "disk from " + extraction.archive_path);
    return {};
}

} // namespace platform::memory

/*
 * Implements the test zip reader from its maps: directories by archive path, entry contents by
 * archive path and entry name, and problem texts that make an extraction fail instead of writing a
 * file.
 */
#include "platform/memory/MemoryZipReader.h"

namespace platform::memory {

ZipDirectory MemoryZipReader::ReadDirectory(const std::string& archive_path)
{
    const auto found = directories.find(archive_path);
    // Returns a copy, so ReadDirectoryWith can hand out entries without touching the stored
    // directory.
    return found == directories.end() ? ZipDirectory {} : found->second;
}

ZipDirectory MemoryZipReader::ReadDirectoryWith(const std::string& archive_path,
    const std::function<bool(const ZipDirEntry&)>& wanted, std::uint64_t max_bytes, const EntryContent& take)
{
    ZipDirectory directory = ReadDirectory(archive_path);
    for (ZipDirEntry& entry : directory.entries) {
        if (!wanted(entry))
            continue;
        const auto found = contents.find({ archive_path, entry.name });
        // A missing content, or one over max_bytes, reaches `take` with empty content and an
        // error; otherwise the error is empty.
        if (found == contents.end() || found->second.size() > max_bytes)
            take(entry, {}, "Cannot read \"" + entry.name + "\" in the zip archive \"" + archive_path + "\"");
        else
            take(entry, found->second, {});
    }
    return directory;
}

std::string MemoryZipReader::Extract(const ZipExtraction& extraction)
{
    // Recording and on_extract come before the problem check, so failed extractions are logged
    // too.
    extractions.push_back(extraction);
    if (on_extract)
        on_extract();
    const auto problem = problems.find(extraction.archive_path);
    if (problem != problems.end())
        return problem->second;
    const std::string& name = extraction.target_name.empty() ? extraction.entry_name : extraction.target_name;
    // Folder and name are joined as is, with no '/' added between them.
    m_files.ReplaceFile(extraction.target_folder + name, "disk from " + extraction.archive_path);
    return {};
}

} // namespace platform::memory

/*
 * Builds and recognises the hidden temporary names used when a file is replaced, and deletes old
 * leftovers. The template and the matcher share the fixed mark and the six-character unique part,
 * so a name that mkstemp() makes from the template passes the matcher.
 */
#include "platform/TemporaryFileName.h"

#include <algorithm>

namespace platform {
namespace {

constexpr const char* TEMPORARY_MARK = ".tmp-";
constexpr std::size_t UNIQUE_PART_SIZE = 6; // the "XXXXXX" of mkstemp()

bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

std::string TemporaryFileTemplate(const std::string& path)
{
    const std::size_t name_start = path.rfind('/') + 1; // npos + 1 is 0: a bare name
    // For "games/list.txt" this gives "games/.list.txt.tmp-XXXXXX".
    return path.substr(0, name_start) + "." + path.substr(name_start) + TEMPORARY_MARK
        + std::string(UNIQUE_PART_SIZE, 'X');
}

bool IsTemporaryFileName(const std::string& name, const std::string& file_name)
{
    const std::string fixed_part = "." + file_name + TEMPORARY_MARK;
    // The length test comes first, so the tail that all_of checks is exactly the six unique
    // characters.
    return name.size() == fixed_part.size() + UNIQUE_PART_SIZE && name.starts_with(fixed_part)
        && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(fixed_part.size()), name.end(), IsLetterOrDigit);
}

void RemoveStaleTemporaryFiles(
    FileSystem& files, const std::string& folder, const std::string& file_name, std::int64_t before_ns)
{
    for (const FolderEntry& entry : files.ListFolder(folder)) {
        if (entry.is_folder || entry.is_link || !IsTemporaryFileName(entry.name, file_name))
            continue;
        const std::optional<FileStat> status = files.Stat(folder + entry.name);
        // An entry whose Stat gives nothing is skipped and stays.
        if (status && status->modified_ns < before_ns)
            files.DeleteFile(folder + entry.name);
    }
}

} // namespace platform

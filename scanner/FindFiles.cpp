#include "scanner/FindFiles.h"

#include "platform/FileNameMask.h"
#include "text/AsciiText.h"

#include <algorithm>

namespace scanner {
namespace {

class FolderWalk {
public:
    FolderWalk(
        platform::FileSystem& files, const std::string& mask, const std::function<void(const std::string&)>& found)
        : m_files(files)
        , m_mask(mask)
        , m_found(found)
    {
    }

    void Walk(const std::string& folder, bool reached_by_link)
    {
        const std::string identity = m_files.FolderIdentity(folder);
        // Without an identity a cycle through a link could not be seen.
        if (identity.empty() && reached_by_link)
            return;
        if (!identity.empty() && std::find(m_path.begin(), m_path.end(), identity) != m_path.end())
            return;

        const std::vector<platform::FolderEntry> entries = m_files.ListFolder(folder);
        for (const platform::FolderEntry& entry : entries) {
            if (!entry.is_folder && !text::HoldsLineBreak(entry.name) && platform::MatchesMask(entry.name, m_mask))
                m_found(folder + entry.name);
        }
        m_path.push_back(identity);
        for (const platform::FolderEntry& entry : entries) {
            if (entry.is_folder && !entry.name.empty() && entry.name.front() != '.'
                && !text::HoldsLineBreak(entry.name))
                Walk(folder + entry.name + "/", entry.is_link);
        }
        m_path.pop_back();
    }

private:
    platform::FileSystem& m_files;
    const std::string& m_mask;
    const std::function<void(const std::string&)>& m_found;
    std::vector<std::string> m_path; ///< identities of the folders being walked
};

} // namespace

void FindFiles(
    platform::FileSystem& files, const std::string& pattern, const std::function<void(const std::string& path)>& found)
{
    // On this platform only "/" separates folders; a colon is part of a name.
    const std::size_t split = pattern.rfind('/');
    std::string folder = split == std::string::npos ? std::string() : pattern.substr(0, split + 1);
    const std::string mask = split == std::string::npos ? pattern : pattern.substr(split + 1);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    FolderWalk(files, mask, found).Walk(folder, false);
}

void InsertSortedIgnoreCase(std::vector<std::string>& sorted, std::vector<std::string> paths)
{
    std::stable_sort(paths.begin(), paths.end(), text::LessIgnoreCase);
    const auto old_end = static_cast<std::ptrdiff_t>(sorted.size());
    sorted.insert(sorted.end(), std::make_move_iterator(paths.begin()), std::make_move_iterator(paths.end()));
    // inplace_merge is stable: of equal paths, those already present stay first.
    std::inplace_merge(sorted.begin(), sorted.begin() + old_end, sorted.end(), text::LessIgnoreCase);
}

void FindAdfFiles(platform::FileSystem& files, const std::string& pattern, std::vector<std::string>& box)
{
    std::vector<std::string> found;
    FindFiles(files, pattern, [&found](const std::string& path) { found.push_back(path); });
    InsertSortedIgnoreCase(box, std::move(found));
}

void FindZipFiles(platform::FileSystem& files, const std::string& pattern, std::vector<std::string>& boxzip)
{
    FindFiles(files, pattern, [&boxzip](const std::string& path) { boxzip.push_back(path); });
}

} // namespace scanner

#include "scanner/FindFiles.h"

#include "platform/FileNameMask.h"
#include "scanner/ImageKind.h"
#include "text/AsciiText.h"

#include <algorithm>
#include <unordered_set>

namespace scanner {
namespace {

class FolderWalk {
public:
    FolderWalk(platform::FileSystem& files, const std::function<bool(const std::string&)>& wanted,
        const std::function<void(const std::string&)>& found)
        : m_files(files)
        , m_wanted(wanted)
        , m_found(found)
    {
    }

    void Walk(const std::string& folder, bool reached_by_link)
    {
        const std::optional<platform::FileStat> stat = m_files.Stat(folder);
        const std::string identity = stat && stat->type == platform::FileType::Folder
            ? std::to_string(stat->device) + ":" + std::to_string(stat->inode)
            : std::string();
        // Without an identity a second way into the folder could not be seen.
        if (identity.empty() && reached_by_link)
            return;
        // Each real folder once: links leading back (a cycle) or to a folder
        // already walked by another way would repeat its files, and chains of
        // folders linked twice over would take exponential time.
        if (!identity.empty() && !m_entered.insert(identity).second)
            return;

        const std::vector<platform::FolderEntry> entries = m_files.ListFolder(folder);
        for (const platform::FolderEntry& entry : entries) {
            if (!entry.is_folder && !text::HoldsLineBreak(entry.name) && m_wanted(entry.name))
                m_found(folder + entry.name);
        }
        for (const platform::FolderEntry& entry : entries) {
            if (entry.is_folder && !entry.name.empty() && entry.name.front() != '.'
                && !text::HoldsLineBreak(entry.name))
                Walk(folder + entry.name + "/", entry.is_link);
        }
    }

private:
    platform::FileSystem& m_files;
    const std::function<bool(const std::string&)>& m_wanted;
    const std::function<void(const std::string&)>& m_found;
    std::unordered_set<std::string> m_entered; ///< identities of the folders walked so far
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
    FindFiles(
        files, folder, [&mask](const std::string& name) { return platform::MatchesMask(name, mask); }, found);
}

void FindFiles(platform::FileSystem& files, const std::string& folder,
    const std::function<bool(const std::string& name)>& wanted,
    const std::function<void(const std::string& path)>& found)
{
    FolderWalk(files, wanted, found).Walk(folder, false);
}

void InsertSortedIgnoreCase(std::vector<std::string>& sorted, std::vector<std::string> paths)
{
    // The search's own lists come sorted already; sorting them again would hold
    // the window for a tenth of a second at 100,000 images.
    if (!std::is_sorted(paths.begin(), paths.end(), text::LessIgnoreCase))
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

void FindImageFiles(platform::FileSystem& files, const std::string& root, std::vector<std::string>& box)
{
    std::vector<std::string> found;
    FindFiles(
        files, root, [](const std::string& name) { return ImageKindOf(name).has_value(); },
        [&found](const std::string& path) { found.push_back(path); });
    InsertSortedIgnoreCase(box, std::move(found));
}

void FindZipFiles(platform::FileSystem& files, const std::string& pattern, std::vector<std::string>& boxzip)
{
    FindFiles(files, pattern, [&boxzip](const std::string& path) { boxzip.push_back(path); });
}

} // namespace scanner

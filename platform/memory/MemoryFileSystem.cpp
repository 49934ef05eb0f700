/*
 * Implements the in-memory file tree as a map from normalised path to node, where each folder node
 * also keeps its entry names in the order they were added. Public calls take the recursive mutex
 * and then use the private helpers. Normalise puts a path in canonical form, Resolve walks it name
 * by name following links, and AddNode creates or rewrites a node together with any missing
 * parents, its inode and its times. Each change moves a shared clock on by one second and stamps
 * the node and its folder. Reads go through MemoryInputFile, which holds a copy of the file's
 * bytes.
 */
#include "platform/memory/MemoryFileSystem.h"

#include "platform/IoError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace platform::memory {
namespace {

// Splits on '/' and drops empty names, so "//a/b/" gives {"a", "b"} and "/" gives none. The loop
// runs once past the last slash to take the final name.
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Expects a normalised path other than "/": "/a/b" gives "/a", and "/a" gives "/" because its only
// slash is at 0.
std::string Parent(const std::string& normalised)
{
    const std::size_t slash = normalised.rfind('/');
    return slash == 0 ? std::string("/") : normalised.substr(0, slash);
}

std::string Child(const std::string& folder, const std::string& name)
{
    // Avoids a double slash under the root: ("/", "x") gives "/x", ("/a", "x") gives "/a/x".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Reader over its own copy of one file's bytes, so later changes to the tree do not reach a file
// that is already open.
class MemoryInputFile : public InputFile {
public:
    MemoryInputFile(std::string content, std::string path, bool fails,
        const std::function<void(const std::string&, std::size_t)>& on_read)
        : m_content(std::move(content))
        , m_path(std::move(path))
        , m_fails(fails)
        , m_on_read(on_read)
    {
    }

    std::size_t Read(unsigned char* buffer, std::size_t size) override
    {
        // A file listed in unreadable fails on every read, before any byte is taken.
        if (m_fails)
            throw MakeIoError("read", m_path, EIO);
        // m_offset never passes the content size, so this cannot wrap. At the end it yields 0,
        // which ends read loops.
        const std::size_t got = std::min(size, m_content.size() - m_offset);
        std::memcpy(buffer, m_content.data() + m_offset, got);
        m_offset += got;
        if (m_on_read)
            m_on_read(m_path, got);
        return got;
    }

private:
    std::string m_content;
    std::string m_path;
    bool m_fails;
    std::function<void(const std::string&, std::size_t)> m_on_read;
    std::size_t m_offset = 0;
};

} // namespace

MemoryFileSystem::MemoryFileSystem()
{
    // The root folder exists from the start, with inode 0.
    m_nodes["/"] = Node {};
}

std::string MemoryFileSystem::Normalise(const std::string& path)
{
    std::string normalised;
    for (const std::string& part : SplitPath(path))
        normalised += "/" + part;
    // Rebuilds the path from its names, e.g. "a//b/" gives "/a/b"; a path with no names is the
    // root.
    return normalised.empty() ? "/" : normalised;
}

// Walks one name at a time from the root. A link's target names go in front of the remaining ones
// and the walk restarts at "/". With link "/l" pointing to "/x/y", "/l/z" visits "/l", then "/x",
// "/x/y" and "/x/y/z".
std::string MemoryFileSystem::Resolve(const std::string& path) const
{
    // Names still to walk, the next one last.
    std::vector<std::string> pending = SplitPath(path);
    std::reverse(pending.begin(), pending.end());
    std::string resolved = "/";
    int links_followed = 0;
    while (!pending.empty()) {
        const std::string next = Child(resolved, pending.back());
        pending.pop_back();
        const auto node = m_nodes.find(next);
        // Any missing name, including one reached through a link, makes the whole path lead
        // nowhere.
        if (node == m_nodes.end())
            return {};
        if (node->second.kind != Kind::Link) {
            resolved = next;
            continue;
        }
        // More than 40 links in one walk counts as a loop, so a link to itself ends with an empty
        // result instead of spinning.
        if (++links_followed > 40)
            return {}; // a link loop, as ELOOP
        std::vector<std::string> target = SplitPath(node->second.target);
        pending.insert(pending.end(), target.rbegin(), target.rend());
        // erase(1) keeps only the leading "/", since a stored link target is absolute.
        resolved.erase(1);
    }
    return resolved;
}

// Null for a path that leads nowhere. Otherwise it is the node at the path's end, never a link,
// because Resolve expands every link.
const MemoryFileSystem::Node* MemoryFileSystem::Find(const std::string& path) const
{
    const std::string resolved = Resolve(path);
    if (resolved.empty())
        return nullptr;
    const auto node = m_nodes.find(resolved);
    return node == m_nodes.end() ? nullptr : &node->second;
}

MemoryFileSystem::Node& MemoryFileSystem::AddNode(const std::string& path, Kind kind)
{
    // Works on the path without following links, so an existing link at `path` is itself
    // rewritten.
    const std::string normalised = Normalise(path);
    // Missing parents are created first as folders, each with its own time.
    if (normalised != "/" && m_nodes.find(Parent(normalised)) == m_nodes.end())
        AddNode(Parent(normalised), Kind::Folder);
    auto [node, added] = m_nodes.try_emplace(normalised);
    if (added)
        node->second.inode = NewInode();
    // Each call moves the clock on one second, so adding "/a/b" with "/a" missing stamps "/a" at
    // T+1 and "/a/b" at T+2. An existing node keeps its inode but gets the new times.
    node->second.modified_ns = node->second.changed_ns = m_last_change_ns += 1'000'000'000;
    // Only a new name is appended to its folder's list, so rewriting a node keeps the entry order.
    if (added && normalised != "/") {
        const std::string name = normalised.substr(normalised.rfind('/') + 1);
        m_nodes[Parent(normalised)].children.push_back(name);
        TouchParent(normalised);
    }
    // Kind is set last so an existing node can change kind, as when ReplaceFile puts a file over a
    // link.
    node->second.kind = kind;
    return node->second;
}

// Reuses the most recently freed inode first: after inodes 5 then 7 are freed, the next two files
// get 7 then 5. With none free it counts up from 1.
uint64_t MemoryFileSystem::NewInode()
{
    if (m_free_inodes.empty())
        return ++m_last_inode;
    const uint64_t inode = m_free_inodes.back();
    m_free_inodes.pop_back();
    return inode;
}

void MemoryFileSystem::TouchParent(const std::string& path)
{
    // Uses the clock without advancing it, so the folder shares the time of the change just made.
    Node& parent = m_nodes[Parent(path)];
    parent.modified_ns = parent.changed_ns = m_last_change_ns;
}

void MemoryFileSystem::AddFolder(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    AddNode(path, Kind::Folder);
}

void MemoryFileSystem::AddFile(const std::string& path, std::string content)
{
    const std::lock_guard lock(m_mutex);
    AddNode(path, Kind::File).content = std::move(content);
}

void MemoryFileSystem::AddLink(const std::string& path, const std::string& target)
{
    const std::lock_guard lock(m_mutex);
    // The target is stored normalised; it is looked up only when a path goes through the link.
    AddNode(path, Kind::Link).target = Normalise(target);
}

std::optional<FileStat> MemoryFileSystem::Stat(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    const Node* node = Find(path);
    if (node == nullptr)
        return std::nullopt;
    FileStat stat;
    // Find never returns a link, so anything that is not a file reports as a folder.
    stat.type = node->kind == Kind::File ? FileType::File : FileType::Folder;
    stat.size = node->kind == Kind::File ? node->content.size() : node->children.size();
    stat.modified_ns = node->modified_ns;
    stat.changed_ns = node->changed_ns;
    stat.device = 1;
    stat.inode = node->inode;
    return stat;
}

void MemoryFileSystem::CreateFolder(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    const std::string normalised = Normalise(path);
    // Unlike AddFolder, this creates nothing unless the node is absent and IsFolder holds for its
    // parent.
    if (m_nodes.find(normalised) == m_nodes.end() && IsFolder(Parent(normalised)))
        AddFolder(normalised);
}

bool MemoryFileSystem::DeleteFile(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    const std::string normalised = Normalise(path);
    const auto node = m_nodes.find(normalised);
    // The path is not resolved, so a link is deleted itself; folders are refused.
    if (node == m_nodes.end() || node->second.kind == Kind::Folder)
        return false;
    // The inode goes to the free list for the next new file.
    m_free_inodes.push_back(node->second.inode);
    m_nodes.erase(node);
    std::vector<std::string>& siblings = m_nodes[Parent(normalised)].children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), normalised.substr(normalised.rfind('/') + 1)));
    m_last_change_ns += 1'000'000'000;
    TouchParent(normalised);
    return true;
}

bool MemoryFileSystem::DeleteFolder(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    const std::string normalised = Normalise(path);
    const auto node = m_nodes.find(normalised);
    // The root and non-empty folders are never removed, and a removed folder's inode is not put up
    // for reuse.
    if (normalised == "/" || node == m_nodes.end() || node->second.kind != Kind::Folder
        || !node->second.children.empty())
        return false;
    m_nodes.erase(node);
    std::vector<std::string>& siblings = m_nodes[Parent(normalised)].children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), normalised.substr(normalised.rfind('/') + 1)));
    m_last_change_ns += 1'000'000'000;
    TouchParent(normalised);
    return true;
}

bool MemoryFileSystem::RenameNoReplace(const std::string& from, const std::string& to)
{
    const std::lock_guard lock(m_mutex);
    const std::string source = Normalise(from);
    const std::string target = Normalise(to);
    // Refuses the root, a missing source, an existing target, a target whose parent is not a
    // folder, and a target inside the source. The trailing "/" in the prefix test keeps "/ab" from
    // counting as inside "/a".
    if (source == "/" || m_nodes.find(source) == m_nodes.end() || m_nodes.find(target) != m_nodes.end()
        || !IsFolder(Parent(target)) || target.rfind(source + "/", 0) == 0)
        return false;
    std::vector<std::pair<std::string, Node>> moved;
    // Every node at or under the source is collected and erased first, then reinserted, so nothing
    // is inserted into the map while it is being walked.
    for (auto node = m_nodes.begin(); node != m_nodes.end();) {
        if (node->first == source || node->first.rfind(source + "/", 0) == 0) {
            // Swaps the prefix: moving "/a" to "/b/c" turns "/a/x" into "/b/c/x". Children lists
            // hold bare names, so they stay valid.
            moved.emplace_back(target + node->first.substr(source.size()), std::move(node->second));
            node = m_nodes.erase(node);
        } else {
            ++node;
        }
    }
    for (auto& [path, node] : moved)
        m_nodes[path] = std::move(node);
    // Only the two parent folders' lists change; moved nodes keep their inodes and times.
    std::vector<std::string>& siblings = m_nodes[Parent(source)].children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), source.substr(source.rfind('/') + 1)));
    m_nodes[Parent(target)].children.push_back(target.substr(target.rfind('/') + 1));
    m_last_change_ns += 1'000'000'000;
    TouchParent(source);
    TouchParent(target);
    return true;
}

std::vector<FolderEntry> MemoryFileSystem::ListFolder(const std::string& folder)
{
    const std::lock_guard lock(m_mutex);
    std::vector<FolderEntry> entries;
    const std::string resolved = Resolve(folder);
    const auto node = m_nodes.find(resolved);
    if (resolved.empty() || node == m_nodes.end() || node->second.kind != Kind::Folder)
        return entries;
    // Checks both the normalised and the resolved form, so listing through a link to an unlistable
    // folder also fails.
    if (unlistable.count(Normalise(folder)) != 0 || unlistable.count(resolved) != 0)
        return entries;
    for (const std::string& name : node->second.children) {
        const Node& child = m_nodes.at(Child(resolved, name));
        FolderEntry entry;
        entry.name = name;
        entry.is_link = child.kind == Kind::Link;
        // A link entry reports whether its target is a folder.
        entry.is_folder = entry.is_link ? IsFolder(Child(resolved, name)) : child.kind == Kind::Folder;
        entries.push_back(std::move(entry));
    }
    return entries;
}

void MemoryFileSystem::SetModified(const std::string& path, int64_t modified_ns)
{
    const std::lock_guard lock(m_mutex);
    // An unresolvable path gives an empty key that no node has, so the call does nothing.
    const auto node = m_nodes.find(Resolve(path));
    if (node == m_nodes.end())
        return;
    node->second.modified_ns = modified_ns;
    node->second.changed_ns = m_last_change_ns += 1'000'000'000;
}

std::unique_ptr<InputFile> MemoryFileSystem::OpenRead(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    const Node* node = Find(path);
    if (node == nullptr)
        throw MakeIoError("open", path, ENOENT);
    // A folder gives EISDIR; a file listed in unopenable gives EACCES.
    if (node->kind != Kind::File || unopenable.count(Normalise(path)) != 0)
        throw MakeIoError("open", path, node->kind == Kind::File ? EACCES : EISDIR);
    // unreadable is matched on the normalised path, not the resolved one.
    return std::make_unique<MemoryInputFile>(node->content, path, unreadable.count(Normalise(path)) != 0, on_read);
}

std::optional<std::string> MemoryFileSystem::ReadWholeFile(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    // A missing path answers nullopt here, while a folder or an unopenable or unreadable file
    // still throws from OpenRead or Read.
    if (Find(path) == nullptr)
        return std::nullopt;
    const std::unique_ptr<InputFile> file = OpenRead(path);
    std::string content;
    unsigned char buffer[4096];
    // Reads in 4096-byte pieces until Read returns 0, so on_read fires once per piece plus once
    // with 0.
    while (const std::size_t got = file->Read(buffer, sizeof buffer))
        content.append(reinterpret_cast<const char*>(buffer), got);
    return content;
}

void MemoryFileSystem::ReplaceFile(const std::string& path, const std::string& content)
{
    const std::lock_guard lock(m_mutex);
    // Matched on the path exactly as given, before anything changes, so a failing replace leaves
    // the old file and all times untouched.
    const auto failure = failing_replaces.find(path);
    if (failure != failing_replaces.end())
        throw MakeIoError("write", path, failure->second == ReplaceFailure::DiskFull ? ENOSPC : EPERM);
    const std::string normalised = Normalise(path);
    // Only the parent is resolved; the last name is used as is, so a link at `path` is replaced
    // rather than followed.
    const std::string folder = Resolve(Parent(normalised));
    if (folder.empty() || m_nodes.at(folder).kind != Kind::Folder)
        throw MakeIoError("write", path, ENOENT);
    const std::string target = Child(folder, normalised.substr(normalised.rfind('/') + 1));
    const auto existing = m_nodes.find(target);
    if (existing != m_nodes.end() && existing->second.kind == Kind::Folder)
        throw MakeIoError("write", path, EISDIR);
    const bool replacing = existing != m_nodes.end();
    // Taken before AddNode, which would otherwise keep the old inode on the rewritten node.
    const uint64_t old_inode = replacing ? existing->second.inode : 0;
    Node& file = AddNode(target, Kind::File);
    file.content = content;
    file.target.clear();
    // A new file renamed into place, which frees the old one's inode.
    if (replacing) {
        // The new inode is taken before the old one is freed, so the file never gets its own old
        // number back.
        file.inode = NewInode();
        m_free_inodes.push_back(old_inode);
    }
    // AddNode touches the folder only for a new name; this also covers a replace.
    TouchParent(target);
}

std::string MemoryFileSystem::Content(const std::string& path) const
{
    const std::lock_guard lock(m_mutex);
    const Node* node = Find(path);
    if (node == nullptr || node->kind != Kind::File)
        throw std::runtime_error("no file at " + path);
    return node->content;
}

} // namespace platform::memory

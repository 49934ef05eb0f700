/*
 * Unpacks an LHA game archive into a hidden temporary folder beside the game folder and renames it
 * into place only after every entry has passed the checks and been written. SafeParts splits each
 * stored path and refuses any that could lead out of the folder. UnpackInto walks the entries,
 * counting them and their sizes against the limits. DeleteFolderTree removes stale or partial
 * temporary folders. Any failure becomes an UnpackError prefixed with the archive's name, and an
 * existing game folder is never touched.
 */
#include "launcher/UnpackGameArchive.h"

#include "platform/IoError.h"
#include "text/ControlBytes.h"

#include <vector>

namespace launcher {
namespace {

/// The parts of a stored path, or nothing when the path could lead out of the
/// folder it is unpacked into or cannot be a name there.
std::optional<std::vector<std::string>> SafeParts(const std::string& path)
{
    // A leading "/" makes the path absolute and a ":" could name a drive or volume, so either
    // refuses the whole path; an empty path has no name at all.
    if (path.empty() || path.front() == '/' || text::HoldsControlByte(path) || path.find(':') != std::string::npos)
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // "a/../b" is refused at its ".." part, and "a//b" or "a/" at an empty part.
        if (part.empty() || part == "." || part == "..")
            return std::nullopt;
        parts.push_back(std::move(part));
        if (slash == std::string::npos)
            return parts;
        start = slash + 1;
    }
}

/// Creates the folders of `parts` below `root` that are missing, the last one included.
void CreateFolders(platform::FileSystem& files, std::string path, const std::vector<std::string>& parts)
{
    for (const std::string& part : parts) {
        // The path grows part by part so that each parent exists before its child: root "G" with
        // parts {x, y} creates "G/x", then "G/x/y".
        path += "/" + part;
        if (!files.IsFolder(path))
            files.CreateFolder(path);
    }
}

/// A limit as a message gives it: in whole MiB when it is, else in bytes.
std::string SizeText(std::uint64_t bytes)
{
    constexpr std::uint64_t MIB = 1024 * 1024;
    // 2097152 gives "2 MiB" and 1000 gives "1000 bytes"; zero is given in bytes rather than as "0
    // MiB".
    return bytes % MIB == 0 && bytes != 0 ? std::to_string(bytes / MIB) + " MiB" : std::to_string(bytes) + " bytes";
}

void UnpackInto(platform::FileSystem& files, platform::LhaReader& lha, const std::string& archive_path,
    const std::string& folder, const UnpackLimits& limits)
{
    const std::unique_ptr<platform::LhaArchive> archive = lha.Open(files.OpenRead(archive_path));
    std::uint64_t total = 0;
    std::uint64_t entries = 0;
    std::uint64_t unpacked_files = 0;
    std::vector<unsigned char> buffer(65536);
    while (const std::optional<platform::ArchiveEntry> entry = archive->Next()) {
        // Counted before the entry's kind is looked at, so folders and links count towards the
        // limit too.
        if (++entries > limits.entries)
            throw UnpackError("it holds more than " + std::to_string(limits.entries) + " entries");
        const std::string shown = "\"" + text::EscapeControlBytes(entry->path) + "\"";
        if (entry->kind == platform::ArchiveEntryKind::Link)
            throw UnpackError("the entry " + shown + " is a link, which is never unpacked");
        const std::optional<std::vector<std::string>> parts = SafeParts(entry->path);
        if (!parts)
            throw UnpackError("the entry " + shown + " names a place outside the game's folder or no file name");
        if (entry->kind == platform::ArchiveEntryKind::Folder) {
            CreateFolders(files, folder, *parts);
            continue;
        }
        // The header's size is checked before any byte is read; folders add nothing to the total.
        if (entry->size > limits.file_size)
            throw UnpackError("the entry " + shown + " holds more than " + SizeText(limits.file_size));
        total += entry->size;
        if (total > limits.total_size)
            throw UnpackError("its files hold more than " + SizeText(limits.total_size) + " together");
        // The file's parent folders only; a file at the top level gives an empty list and creates
        // nothing.
        CreateFolders(files, folder, std::vector<std::string>(parts->begin(), parts->end() - 1));
        std::string content;
        content.reserve(static_cast<std::size_t>(entry->size));
        while (const std::size_t got = archive->Read(buffer.data(), buffer.size())) {
            // The header's size is not trusted: the first chunk that would go past it ends the
            // attempt, so content never outgrows the checked limit.
            if (content.size() + got > entry->size)
                throw UnpackError("the entry " + shown + " holds more than its header says");
            content.append(reinterpret_cast<const char*>(buffer.data()), got);
        }
        std::string path = folder;
        for (const std::string& part : *parts)
            path += "/" + part;
        files.ReplaceFile(path, content);
        ++unpacked_files;
    }
    // An archive of folders alone fails, so no game folder without files is renamed into place.
    if (unpacked_files == 0)
        throw UnpackError("it holds no files");
}

} // namespace

bool DeleteFolderTree(platform::FileSystem& files, const std::string& path)
{
    for (const platform::FolderEntry& entry : files.ListFolder(path)) {
        const std::string child = path + "/" + entry.name;
        // A link to a folder is deleted as a file and never descended into, so nothing outside the
        // tree is removed.
        if (entry.is_folder && !entry.is_link)
            DeleteFolderTree(files, child);
        else
            files.DeleteFile(child);
    }
    // The recursive calls' results are not examined; this final delete reports whether the whole
    // tree is gone.
    return files.DeleteFolder(path);
}

bool UnpackGameArchive(platform::FileSystem& files, platform::LhaReader& lha, const std::string& archive_path,
    const std::string& game_folder, const UnpackLimits& limits)
{
    // Anything at the game folder's path, not only a folder, stops the unpacking before the
    // archive is read.
    if (files.Stat(game_folder))
        return false;
    const std::string failure = "Cannot unpack the archive \"" + archive_path + "\": ";
    // A temporary folder left by an interrupted start holds nothing of the
    // player's: the game never ran from it.
    // Hidden, so that it can never be the folder of another game.
    const std::size_t slash = game_folder.rfind('/');
    // "games/Foo" gives "games/.Foo.unpacking"; with no slash, rfind's npos plus 1 wraps to 0, so
    // "Foo" gives ".Foo.unpacking".
    const std::string temporary = game_folder.substr(0, slash + 1) + "." + game_folder.substr(slash + 1) + ".unpacking";
    if (files.Stat(temporary) && !DeleteFolderTree(files, temporary))
        throw UnpackError(failure + "the folder \"" + temporary + "\" of an earlier attempt cannot be removed");
    files.CreateFolder(temporary);
    // The creation's result is not returned, so the folder's presence is checked instead.
    if (!files.IsFolder(temporary))
        throw UnpackError(failure + "the folder \"" + temporary + "\" cannot be created");
    // Only these three kinds of exception remove the folder here; after any other, the next call
    // clears it at its start.
    try {
        UnpackInto(files, lha, archive_path, temporary, limits);
    } catch (const UnpackError& error) {
        DeleteFolderTree(files, temporary);
        throw UnpackError(failure + error.what());
    } catch (const platform::ArchiveError& error) {
        DeleteFolderTree(files, temporary);
        throw UnpackError(failure + error.what());
    } catch (const platform::IoError& error) {
        DeleteFolderTree(files, temporary);
        throw UnpackError(failure + error.what());
    }
    // The rename fails rather than replace a folder that has appeared meanwhile.
    if (!files.RenameNoReplace(temporary, game_folder)) {
        DeleteFolderTree(files, temporary);
        // Another start may have put the folder in place meanwhile; its files win.
        if (files.IsFolder(game_folder))
            return false;
        throw UnpackError(failure + "the folder \"" + game_folder + "\" cannot be created");
    }
    return true;
}

} // namespace launcher

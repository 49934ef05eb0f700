/*
 * Runs one set of cases against the platform::FileSystem interface on two back ends, a real POSIX
 * folder and an in-memory file system, so both must behave alike. Each case gets a fresh Tree from
 * its Backend parameter, lays out files, folders and links through the Tree's Put methods, then
 * drives and checks the file system only through Files(). The Put calls bypass the FileSystem
 * under test, so a case can set up states (links, old content, restored times) that the interface
 * is not asked to make itself. Paths are built as Root() plus a relative name, so Root() must end
 * in "/".
 */
#include "platform/FileSystem.h"
#include "platform/IoError.h"
#include "platform/linux/PosixFileSystem.h"
#include "platform/memory/MemoryFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <thread>

namespace {

/// A file system to run the cases on, with the means to lay out a tree in it.
class Tree {
public:
    virtual ~Tree() = default;
    virtual platform::FileSystem& Files() = 0;
    /// The folder the cases work in, ending in "/".
    virtual std::string Root() const = 0;
    virtual void PutFile(const std::string& path, const std::string& content) = 0;
    virtual void PutFolder(const std::string& path) = 0;
    virtual void PutLink(const std::string& path, const std::string& target) = 0;
    /// Sets the modification time, as `touch` does.
    virtual void SetModified(const std::string& path, int64_t modified_ns) = 0;
};

// Works in a fresh temporary folder per case and lays out the tree with the standard library and
// POSIX calls directly, beside the PosixFileSystem that is checked.
class PosixTree : public Tree {
public:
    platform::FileSystem& Files() override { return m_files; }
    std::string Root() const override { return m_folder.Path(); }
    void PutFile(const std::string& path, const std::string& content) override
    {
        testing_support::WriteFile(path, content);
    }
    void PutFolder(const std::string& path) override { std::filesystem::create_directories(path); }
    void PutLink(const std::string& path, const std::string& target) override
    {
        std::filesystem::create_symlink(target, path);
    }
    void SetModified(const std::string& path, int64_t modified_ns) override
    {
        // Index 0 is the access time, which UTIME_OMIT leaves untouched; index 1 splits the
        // nanoseconds into seconds and remainder, e.g. 1'500'000'000 gives {1, 500'000'000}. Flags
        // 0 make a link's target the file that is changed.
        const timespec times[2] = { { 0, UTIME_OMIT }, { modified_ns / 1'000'000'000, modified_ns % 1'000'000'000 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
    }

private:
    testing_support::TempFolder m_folder;
    platform::linux_desktop::PosixFileSystem m_files;
};

// Keeps its tree under "/tree/", which the constructor creates so that Root() names an existing
// folder from the start.
class MemoryTree : public Tree {
public:
    MemoryTree() { m_files.AddFolder("/tree"); }
    platform::FileSystem& Files() override { return m_files; }
    std::string Root() const override { return "/tree/"; }
    void PutFile(const std::string& path, const std::string& content) override { m_files.AddFile(path, content); }
    void PutFolder(const std::string& path) override { m_files.AddFolder(path); }
    void PutLink(const std::string& path, const std::string& target) override { m_files.AddLink(path, target); }
    void SetModified(const std::string& path, int64_t modified_ns) override { m_files.SetModified(path, modified_ns); }

private:
    platform::memory::MemoryFileSystem m_files;
};

// One test parameter: the name printed for it and a factory that builds a new Tree for each case.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<Tree>()> make;
};

// Lets gtest print a Backend by its name in failure messages rather than as raw bytes.
void PrintTo(const Backend& backend, std::ostream* out)
{
    *out << backend.name;
}

// Sorted so that comparisons do not depend on the order in which a back end lists a folder's
// entries.
std::vector<std::string> Names(platform::FileSystem& files, const std::string& folder)
{
    std::vector<std::string> names;
    for (const platform::FolderEntry& entry : files.ListFolder(folder))
        names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

class FileSystemTest : public ::testing::TestWithParam<Backend> {
protected:
    // Members are initialised in declaration order, so tree must stay first: files and root both
    // read from it.
    std::unique_ptr<Tree> tree = GetParam().make();
    platform::FileSystem& files = tree->Files();
    const std::string root = tree->Root();
};

TEST_P(FileSystemTest, ReadWholeFileGivesEveryByteOrNothing)
{
    // The length is given because the content holds a NUL byte, which would end a string built
    // from the literal alone; together with CR LF, 0xFF and 0x1A it shows that no byte is
    // translated or dropped.
    const std::string bytes("[A]\r\nx=\0\xff\n\x1A", 11);
    tree->PutFile(root + "f.ini", bytes);
    tree->PutFolder(root + "folder");
    EXPECT_EQ(files.ReadWholeFile(root + "f.ini"), bytes);
    // A missing file gives an empty optional, while a folder at the path throws.
    EXPECT_EQ(files.ReadWholeFile(root + "missing.ini"), std::nullopt);
    try {
        files.ReadWholeFile(root + "folder");
        FAIL() << "a folder cannot be read as a file";
    } catch (const platform::IoError& error) {
        // The error text must contain the full path that failed.
        EXPECT_NE(std::string(error.what()).find(root + "folder"), std::string::npos) << error.what();
    }
}

TEST_P(FileSystemTest, ReplaceFileWritesAWholeNewContent)
{
    const struct {
        const char* name;
        const char* old_content; ///< nullptr: no file yet
        std::string content;
    } cases[] = {
        { "new file", nullptr, "[A]\r\nx=1\r\n\r\n" },
        { "longer content", "short", "a much longer content than before" },
        { "shorter content", "a much longer content than the new one", "short" },
        { "emptied", "something", "" },
    };
    // Each case uses its own file, named after the case, so the final listing shows exactly one
    // file per case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root + c.name + ".sav";
        if (c.old_content != nullptr)
            tree->PutFile(path, c.old_content);
        // The shorter and emptied cases check that no tail of the old bytes survives.
        files.ReplaceFile(path, c.content);
        EXPECT_EQ(files.ReadWholeFile(path), c.content);
    }
    // No temporary file stays behind.
    EXPECT_EQ(Names(files, root),
        (std::vector<std::string> { "emptied.sav", "longer content.sav", "new file.sav", "shorter content.sav" }));
}

TEST_P(FileSystemTest, ReplaceFileReplacesALinkRatherThanWritingThroughIt)
{
    tree->PutFile(root + "target.sav", "target");
    tree->PutLink(root + "link.sav", root + "target.sav");
    // The link itself gives way to a regular file, so the new content is read at link.sav while
    // target.sav keeps its old content.
    files.ReplaceFile(root + "link.sav", "new");
    EXPECT_EQ(files.ReadWholeFile(root + "link.sav"), "new");
    EXPECT_EQ(files.ReadWholeFile(root + "target.sav"), "target");
    const std::vector<platform::FolderEntry> entries = files.ListFolder(root);
    // Also shows that link.sav has become a plain file after the replace.
    for (const platform::FolderEntry& entry : entries)
        EXPECT_FALSE(entry.is_link) << entry.name;
}

TEST_P(FileSystemTest, FailedReplaceNamesTheFileAndLeavesEverythingAsItWas)
{
    // A folder where the file should be: neither the rename nor any write can touch
    // it, whoever runs the test (root ignores read-only folders).
    tree->PutFolder(root + "zarvo.sav/keep");
    // The second path fails because its parent folder does not exist.
    const std::string cases[] = { root + "zarvo.sav", root + "missing/zarvo.sav" };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        try {
            files.ReplaceFile(path, "content");
            FAIL() << "the replace must fail";
        } catch (const platform::IoError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(files.IsFolder(root + "zarvo.sav/keep"));
    // Only the blocking folder is listed: a failed replace leaves no temporary file and does not
    // create the missing parent.
    EXPECT_EQ(Names(files, root), std::vector<std::string> { "zarvo.sav" });
}

TEST_P(FileSystemTest, StatTellsTypeSizeTimesAndIdentity)
{
    tree->PutFile(root + "disk.adf", "12345");
    tree->PutFile(root + "other.adf", "12345");
    tree->PutFolder(root + "folder");
    tree->PutLink(root + "link.adf", root + "disk.adf");
    tree->PutLink(root + "broken", root + "missing");

    const std::optional<platform::FileStat> stat = files.Stat(root + "disk.adf");
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->type, platform::FileType::File);
    EXPECT_EQ(stat->size, 5u);
    EXPECT_GT(stat->modified_ns, 0);
    EXPECT_GE(stat->changed_ns, stat->modified_ns);
    // Equality compares whole FileStat values, so asking twice must give the same type, size,
    // times, device and inode.
    EXPECT_EQ(files.Stat(root + "disk.adf"), stat) << "asked again";
    EXPECT_EQ(files.Stat(root + "link.adf"), stat) << "a link's target";
    // Two files with the same content are told apart by inode but lie on one device.
    EXPECT_NE(files.Stat(root + "other.adf")->inode, stat->inode);
    EXPECT_EQ(files.Stat(root + "other.adf")->device, stat->device);
    EXPECT_EQ(files.Stat(root + "folder")->type, platform::FileType::Folder);
    EXPECT_TRUE(files.IsFolder(root + "folder"));
    EXPECT_FALSE(files.IsFile(root + "folder"));
    EXPECT_TRUE(files.IsFile(root + "link.adf"));
    EXPECT_EQ(files.Stat(root + "missing.adf"), std::nullopt);
    // A link to a missing target gives no stat, just as a missing file does.
    EXPECT_EQ(files.Stat(root + "broken"), std::nullopt);

    // Past the tick of the file system's clock, which stamps changes coarsely.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    tree->PutFile(root + "disk.adf", "54321");
    // Puts back the old modification time after the rewrite, so that only the change time reveals
    // the new content.
    tree->SetModified(root + "disk.adf", stat->modified_ns);
    const std::optional<platform::FileStat> rewritten = files.Stat(root + "disk.adf");
    EXPECT_EQ(rewritten->inode, stat->inode) << "rewritten in place";
    EXPECT_EQ(rewritten->modified_ns, stat->modified_ns);
    EXPECT_GT(rewritten->changed_ns, stat->changed_ns) << "the change time cannot be set back";

    // Writing the same bytes through ReplaceFile still yields a new inode, so identity, not
    // content, reveals the replace.
    files.ReplaceFile(root + "disk.adf", "54321");
    EXPECT_NE(files.Stat(root + "disk.adf")->inode, stat->inode) << "a replaced file is a new file";
}

TEST_P(FileSystemTest, AFoldersStatChangesWithEveryChangeOfTheEntries)
{
    tree->PutFolder(root + "games");
    tree->PutFile(root + "games/disk.adf", "12345");
    tree->PutLink(root + "link", root + "games");
    ASSERT_TRUE(files.Stat(root + "games"));
    // Stat follows the link, so the link and the folder report equal values.
    EXPECT_EQ(files.Stat(root + "link"), files.Stat(root + "games")) << "a link's target";

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The cases run in order and share one folder: "a file deleted" removes the new.adf that "a
    // file added" put there.
    const Case cases[] = {
        { "a file added", [&] { tree->PutFile(root + "games/new.adf", "1"); } },
        { "a folder added", [&] { tree->PutFolder(root + "games/sub"); } },
        { "a file replaced", [&] { files.ReplaceFile(root + "games/disk.adf", "54321"); } },
        { "a file deleted", [&] { files.DeleteFile(root + "games/new.adf"); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken fresh before each change, so each case compares against the state the previous
        // case left.
        const std::optional<platform::FileStat> before = files.Stat(root + "games");
        // Past the tick of the file system's clock, which stamps changes coarsely.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        c.change();
        // Any field may differ; the case only needs the whole stat to change when the folder's
        // entries change.
        EXPECT_NE(files.Stat(root + "games"), before);
    }
}

// A game folder is put in place by one rename that never replaces a folder
// another start put there first; only empty folders are deleted.
TEST_P(FileSystemTest, RenameNoReplaceMovesAWholeTreeButNeverOntoAnExistingName)
{
    tree->PutFile(root + "new/sub/a.txt", "a");
    tree->PutFile(root + "taken/save", "kept");
    // taken already exists, so the rename is refused and taken's content is untouched.
    EXPECT_FALSE(files.RenameNoReplace(root + "new", root + "taken"));
    EXPECT_EQ(files.ReadWholeFile(root + "taken/save"), "kept");
    EXPECT_FALSE(files.RenameNoReplace(root + "missing", root + "elsewhere"));
    // Fails because the target's parent folder does not exist; the rename does not create it.
    EXPECT_FALSE(files.RenameNoReplace(root + "new", root + "no parent/game"));
    // The folder moves with everything below it, and the old name disappears.
    ASSERT_TRUE(files.RenameNoReplace(root + "new", root + "game"));
    EXPECT_FALSE(files.Stat(root + "new"));
    EXPECT_EQ(files.ReadWholeFile(root + "game/sub/a.txt"), "a");

    // A folder that still holds a file is not deleted.
    EXPECT_FALSE(files.DeleteFolder(root + "game/sub"));
    EXPECT_TRUE(files.DeleteFile(root + "game/sub/a.txt"));
    EXPECT_TRUE(files.DeleteFolder(root + "game/sub"));
    EXPECT_FALSE(files.Stat(root + "game/sub"));
    // Deleting a folder that is already gone reports false rather than throwing.
    EXPECT_FALSE(files.DeleteFolder(root + "game/sub"));
    EXPECT_EQ(Names(files, root), (std::vector<std::string> { "game", "taken" }));
}

// Names each instance after its Backend, so a case reads e.g.
// Both/FileSystemTest.ReadWholeFileGivesEveryByteOrNothing/Posix.
INSTANTIATE_TEST_SUITE_P(Both, FileSystemTest,
    ::testing::Values(Backend { "Posix", [] { return std::make_unique<PosixTree>(); } },
        Backend { "Memory", [] { return std::make_unique<MemoryTree>(); } }),
    [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

} // namespace

/*
 * FindFiles splits a pattern at its last slash, walks the folder part and passes each name that
 * matches the mask to a callback. It handles a folder's files before its subfolders and goes depth
 * first in listing order. FindAdfFiles and FindImageFiles add their finds to a list sorted without
 * case. FindZipFiles appends in walk order. Neither clears the list. The memory tree sets listing
 * order, hidden entries, an unlistable folder and links, and the real file system tests show that
 * link cycles end and no folder is entered twice.
 */
#include "scanner/FindFiles.h"
#include "platform/FileNameMask.h"

#include "platform/linux/PosixFileSystem.h"
#include "platform/memory/MemoryFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

using platform::memory::MemoryFileSystem;
using Paths = std::vector<std::string>;

namespace {

/// A collection tree; folders list their entries in the order added here.
void AddCollectionTree(MemoryFileSystem& files)
{
    files.AddFile("/c/Games/b.ADF", "");
    files.AddFile("/c/Games/s.zip", "");
    files.AddFolder("/c/Games/sub2"); // listed before sub1: the listing order rules, not the name
    files.AddFile("/c/Games/sub2/z.adf", "");
    files.AddFile("/c/Games/sub2/p.zip", "");
    files.AddFile("/c/Games/a.adf", "");
    files.AddFile("/c/Games/.hidden.adf", ""); // a hidden file is found
    files.AddFile("/c/Games/x.adz", "");
    files.AddFile("/c/Games/a.adf.bak", "");
    // A name holding a line break is absent from every expected list.
    files.AddFile("/c/Games/line\nbreak.adf", ""); // would split the collection line
    files.AddFile("/c/Games/.cache/c.adf", ""); // a hidden folder is not entered
    files.AddFile("/c/Games/sub1/q.zip", "");
    files.AddFile("/c/Games/sub1/deeper/r.ZIP", "");
    files.AddFile("/c/Games/sub1/y.Adf", "");
    files.AddFile("/c/Games/t.zip", "");
    // The locked folder cannot be listed, so its l.zip is missing from the results and the walk
    // goes on.
    files.AddFile("/c/Games/locked/l.zip", "");
    files.unlistable.insert("/c/Games/locked");
    // Through this link /c/Games is reached again, yet each of its files is reported once.
    files.AddLink("/c/Games/sub1/back", "/c/Games"); // a cycle
    files.AddFile("/d/Extra/e.zip", "");
    files.AddLink("/c/Games/extra", "/d/Extra"); // a link to a folder elsewhere is followed
    // A folder is never reported, even when its name matches "*.zip".
    files.AddFolder("/c/Games/dir.zip"); // a folder is no archive
}

} // namespace

TEST(FindFilesTest, WalksFilesBeforeSubFoldersDepthFirst)
{
    MemoryFileSystem files;
    AddCollectionTree(files);
    Paths box;
    Paths boxzip;

    scanner::FindAdfFiles(files, "/c/Games/*.adf", box);
    scanner::FindZipFiles(files, "/c/Games/*.zip", boxzip);

    // The adf list is sorted without case, which puts sub1 before sub2. The zip list keeps walk
    // order: s.zip and t.zip first, then sub2, then sub1 with its deeper folder, then the linked
    // extra folder. x.adz, a.adf.bak and the hidden .cache folder's c.adf are left out.
    EXPECT_EQ(box,
        (Paths { "/c/Games/.hidden.adf", "/c/Games/a.adf", "/c/Games/b.ADF", "/c/Games/sub1/y.Adf",
            "/c/Games/sub2/z.adf" }));
    EXPECT_EQ(boxzip,
        (Paths { "/c/Games/s.zip", "/c/Games/t.zip", "/c/Games/sub2/p.zip", "/c/Games/sub1/q.zip",
            "/c/Games/sub1/deeper/r.ZIP", "/c/Games/extra/e.zip" }));
}

TEST(FindFilesTest, ImagesOfEveryKindAreFoundSortedWithoutCase)
{
    MemoryFileSystem files;
    AddCollectionTree(files);
    files.AddFile("/c/Games/sub2/C.DMS", "");
    files.AddFile("/c/Games/Game.lha", "");
    files.AddFile("/c/Games/sub1/whd.LzX", "");
    // A file named "lha" has no extension, so it is not found.
    files.AddFile("/c/Games/sub1/lha", ""); // an extension, not a name
    files.AddFile("/c/Games/x.adz.txt", "");
    files.AddFolder("/c/Games/folder.adz"); // a folder is no image
    Paths box { "/c/Games/m.adf" }; // found by an earlier search: kept, and sorted in

    scanner::FindImageFiles(files, "/c/Games/", box);

    // Sorting ignores case, so ".hidden" comes before "a", and "Game.lha" falls between "b.ADF"
    // and "m.adf". The earlier m.adf is merged in, and x.adz.txt and the folder.adz folder are
    // left out.
    EXPECT_EQ(box,
        (Paths { "/c/Games/.hidden.adf", "/c/Games/a.adf", "/c/Games/b.ADF", "/c/Games/Game.lha", "/c/Games/m.adf",
            "/c/Games/sub1/whd.LzX", "/c/Games/sub1/y.Adf", "/c/Games/sub2/C.DMS", "/c/Games/sub2/z.adf",
            "/c/Games/x.adz" }));
}

TEST(FindFilesTest, SearchingTwiceKeepsBothSetsAndNeverEmptiesTheLists)
{
    MemoryFileSystem files;
    files.AddFile("/c/B.adf", "");
    files.AddFile("/c/a.zip", "");
    files.AddFile("/c/b.zip", "");
    files.AddFile("/d/b.adf", "");
    Paths box;
    Paths boxzip;
    // The list starts with a lowercase "/c/b.adf", while the folder holds "B.adf".
    box = { "/c/0-earlier.adf", "/c/b.adf", "/c/z-earlier.adf" };

    for (int scan = 0; scan < 2; ++scan) {
        scanner::FindAdfFiles(files, "/c/*.adf", box);
        scanner::FindZipFiles(files, "/c/*.zip", boxzip);
    }
    // Duplicates are not removed: each of the two scans adds "/c/B.adf" again, and the /d find
    // sorts after every /c path.
    scanner::FindAdfFiles(files, "/d/*.adf", box);

    // Paths equal without case stay in the order they were added.
    EXPECT_EQ(box, (Paths { "/c/0-earlier.adf", "/c/b.adf", "/c/B.adf", "/c/B.adf", "/c/z-earlier.adf", "/d/b.adf" }));
    // The zip list just grows by each scan's walk order, with duplicates kept.
    EXPECT_EQ(boxzip, (Paths { "/c/a.zip", "/c/b.zip", "/c/a.zip", "/c/b.zip" }));
}

TEST(FindFilesTest, PatternSplitsAtTheLastSlashOnly)
{
    MemoryFileSystem files;
    files.AddFile("/c/Disk:1/x.adf", "");
    files.AddFile("/top.adf", "");
    struct Case {
        const char* name;
        std::string pattern;
        Paths found;
    };
    const Case cases[] = {
        { "a colon is part of a folder name", "/c/Disk:1/*.adf", { "/c/Disk:1/x.adf" } },
        { "the root", "/*.adf", { "/top.adf", "/c/Disk:1/x.adf" } },
        { "no folder part means the root", "*.adf", { "/top.adf", "/c/Disk:1/x.adf" } },
        { "a folder that is not there", "/nowhere/*.adf", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paths found;
        scanner::FindFiles(files, c.pattern, [&found](const std::string& path) { found.push_back(path); });
        EXPECT_EQ(found, c.found);
    }
}

TEST(FindFilesTest, MaskMatchesWithoutCase)
{
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    const Case cases[] = {
        { "GAME.ADF", "*.adf", true },
        { "Game.Adf", "*.adf", true },
        { ".adf", "*.adf", true },
        { "game.adz", "*.adf", false },
        { "game.adf.bak", "*.adf", false },
        { "adf", "*.adf", false },
        { "a.b.adf", "*.adf", true },
        { "disk1.adf", "disk?.ADF", true },
        { "disk10.adf", "disk?.adf", false },
        { "README", "*.*", true },
        { "tmp.uae", "*.*", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.mask);
        // "*" may match nothing, as ".adf" shows, and "?" matches exactly one character. "*.*"
        // matches even a name without a dot, such as README.
        EXPECT_EQ(platform::MatchesMask(c.name, c.mask), c.matches);
    }
}

TEST(FindFilesTest, RealLinkCycleEndsAndEachFileIsFoundOnce)
{
    testing_support::TempFolder folder;
    testing_support::WriteFile(folder.Path() + "top/a.adf", "");
    testing_support::WriteFile(folder.Path() + "top/sub/b.adf", "");
    // "up" leads back to top, and "self" is top itself. Both are cycles, yet each file is found
    // once.
    ASSERT_EQ(::symlink("..", (folder.Path() + "top/sub/up").c_str()), 0);
    ASSERT_EQ(::symlink(".", (folder.Path() + "top/self").c_str()), 0);
    platform::linux_desktop::PosixFileSystem files;

    Paths found;
    scanner::FindFiles(
        files, folder.Path() + "top/*.adf", [&found](const std::string& path) { found.push_back(path); });

    EXPECT_EQ(found, (Paths { folder.Path() + "top/a.adf", folder.Path() + "top/sub/b.adf" }));
}

TEST(FindFilesTest, EachRealFolderIsEnteredOnceHoweverManyLinksLeadToIt)
{
    // Every folder of the chain holds two links to the next one: no cycle, but
    // 2^N ways down to the last folder.
    constexpr int CHAIN = 25;
    testing_support::TempFolder folder;
    MemoryFileSystem memory;
    // Each folder d_i holds disk_i.adf and the links a and b to d_{i+1}. The same tree is built
    // both on disk and in memory.
    for (int i = 0; i < CHAIN; ++i) {
        const std::string here = folder.Path() + "d" + std::to_string(i) + "/";
        const std::string next = folder.Path() + "d" + std::to_string(i + 1);
        testing_support::WriteFile(here + "disk" + std::to_string(i) + ".adf", "");
        memory.AddFile(here + "disk" + std::to_string(i) + ".adf", "");
        for (const char* link : { "a", "b" }) {
            ASSERT_EQ(::symlink(next.c_str(), (here + link).c_str()), 0);
            memory.AddLink(here + link, next);
        }
    }
    testing_support::WriteFile(folder.Path() + "d" + std::to_string(CHAIN) + "/last.adf", "");
    memory.AddFile(folder.Path() + "d" + std::to_string(CHAIN) + "/last.adf", "");
    // Which of the two links leads the way depends on the listing order.
    Paths expected;
    for (int i = 0; i < CHAIN; ++i)
        expected.push_back(std::to_string(i) + " links down: disk" + std::to_string(i) + ".adf");
    expected.push_back(std::to_string(CHAIN) + " links down: last.adf");
    platform::linux_desktop::PosixFileSystem posix;

    for (platform::FileSystem* files :
        { static_cast<platform::FileSystem*>(&memory), static_cast<platform::FileSystem*>(&posix) }) {
        Paths found;
        scanner::FindFiles(*files, folder.Path() + "d0/*.adf", [&](const std::string& path) {
            // This strips the folder path and "d0/", which is 3 characters. Each link step then
            // adds two characters, so the position of the last name halved gives the depth. For
            // "a/b/disk2.adf" the name starts at 4, and 4 / 2 is 2.
            const std::string below = path.substr(folder.Path().size() + 3);
            const std::size_t name = below.rfind('/') + 1;
            found.push_back(std::to_string(name / 2) + " links down: " + below.substr(name));
        });
        // The last folder can be reached by 2^25 link paths. Reporting each disk once at its depth
        // shows each folder was entered only once, on both file systems.
        EXPECT_EQ(found, expected);
    }
}

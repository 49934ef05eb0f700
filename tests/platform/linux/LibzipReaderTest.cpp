#include "platform/linux/LibzipReader.h"

#include "tests/support/ZipFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

using platform::ZipDirEntry;
using testing_support::CrcOf;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

std::vector<std::pair<uint32_t, std::string>> Sorted(const std::vector<ZipDirEntry>& entries)
{
    std::vector<std::pair<uint32_t, std::string>> sorted;
    for (const ZipDirEntry& entry : entries)
        sorted.emplace_back(entry.crc32, entry.name);
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

/// Every file and folder below `root`, relative to it, sorted.
std::vector<std::string> TreeOf(const std::string& root)
{
    std::vector<std::string> tree;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root))
        tree.push_back(std::filesystem::relative(item.path(), root).string());
    std::sort(tree.begin(), tree.end());
    return tree;
}

} // namespace

TEST(LibzipReaderTest, ReadsDirectoriesWrittenByRealTools)
{
    TempFolder folder;
    const std::string game = std::string(901120, '\0') + "game";
    const std::string disk2 = "second disk";
    WriteFile(folder.Path() + "in/game.adf", game);
    WriteFile(folder.Path() + "in/folder/sub/disk2.adf", disk2);
    const std::string python = "python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w',"
                               "zipfile.ZIP_DEFLATED); z.writestr('folder/',''); z.writestr('folder/sub/','');"
                               "[z.open(n,'w',force_zip64=sys.argv[2]=='64').write(open(n,'rb').read()) "
                               "for n in ('game.adf','folder/sub/disk2.adf')]; z.close()\" ";
    struct Case {
        const char* name;
        std::string archive;
        std::string command; ///< run in the folder "in"; the archive's path follows "@"
    };
    const Case cases[] = {
        { "Info-ZIP zip with folder entries", "zip.zip", "zip -q -r @ ." },
        { "Info-ZIP zip, ZIP64", "zip64.zip", "zip -q -r -fz @ ." },
        { "Python zipfile", "python.zip", python + "@ 32" },
        { "Python zipfile, ZIP64", "python64.zip", python + "@ 64" },
        { "7-Zip", "7z.zip", "7z a -tzip -bd -bso0 @ game.adf folder" },
    };
    const std::vector<std::pair<uint32_t, std::string>> expected
        = Sorted({ { CrcOf(game), "game.adf" }, { CrcOf(disk2), "folder\\sub\\disk2.adf" } });
    platform::linux_desktop::LibzipReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string archive = folder.Path() + c.archive;
        std::string command = c.command;
        command.replace(command.find('@'), 1, "'" + archive + "'");
        command = "cd '" + folder.Path() + "in' && " + command;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const platform::ZipDirectory directory = reader.ReadDirectory(archive);
        EXPECT_EQ(directory.error, "");
        EXPECT_EQ(Sorted(directory.entries), expected);
    }
}

TEST(LibzipReaderTest, ReadsDirectoriesAndEntriesThatLieBeforeTheLast64KiB)
{
    TempFolder folder;
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 1500; ++i)
        entries.emplace_back("a folder with a long name/disk number " + std::to_string(i) + ".adf", std::to_string(i));
    std::string big(300000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 7919) >> 5);
    entries.insert(entries.begin(), { "big.adf", big });
    testing_support::WriteZip(folder.Path() + "many.zip", entries, true);
    platform::linux_desktop::LibzipReader reader;

    const platform::ZipDirectory directory = reader.ReadDirectory(folder.Path() + "many.zip");

    EXPECT_EQ(directory.error, "");
    ASSERT_EQ(directory.entries.size(), entries.size());
    EXPECT_EQ(directory.entries[1000].name, "a folder with a long name\\disk number 999.adf");
    EXPECT_EQ(directory.entries[1000].crc32, CrcOf("999"));
    EXPECT_EQ(reader.ExtractEntry(folder.Path() + "many.zip", "big.adf", folder.Path()), "");
    EXPECT_EQ(ReadFile(folder.Path() + "big.adf"), big);
}

TEST(LibzipReaderTest, DamagedOrMissingArchives)
{
    TempFolder folder;
    testing_support::WriteZip(folder.Path() + "good.zip", { { "a.adf", "aaaa" }, { "b.adf", "bbbb" } });
    const std::string good = ReadFile(folder.Path() + "good.zip");
    WriteFile(folder.Path() + "cut.zip", good.substr(0, good.size() - 30));
    WriteFile(folder.Path() + "text.zip", "this is not an archive");
    WriteFile(folder.Path() + "empty.zip", "");
    struct Case {
        const char* name;
        std::string file;
        std::string reason; ///< empty: no error at all
    };
    const Case cases[] = {
        { "cut short", "cut.zip", "Not a zip archive" },
        { "not an archive", "text.zip", "Not a zip archive" },
        { "empty file", "empty.zip", "Not a zip archive" },
        { "vanished since the search", "missing.zip", "" },
    };
    platform::linux_desktop::LibzipReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::ZipDirectory directory = reader.ReadDirectory(folder.Path() + c.file);
        EXPECT_TRUE(directory.entries.empty());
        if (c.reason.empty())
            EXPECT_EQ(directory.error, "");
        else
            EXPECT_EQ(directory.error, "Cannot read the zip archive \"" + folder.Path() + c.file + "\": " + c.reason);
    }
}

TEST(LibzipReaderTest, ExtractsByBareNameAndReplacesTheOlderFile)
{
    TempFolder folder;
    const std::string archive = folder.Path() + "games.zip";
    testing_support::WriteZip(archive, { { "docs/", "" }, { "disks/Game.adf", "new disk" }, { "other.adf", "other" } });
    WriteFile(folder.Path() + "ziptmp/Game.adf", "old disk");
    platform::linux_desktop::LibzipReader reader;

    EXPECT_EQ(reader.ExtractEntry(archive, "Game.adf", folder.Path() + "ziptmp/"), "");

    EXPECT_EQ(ReadFile(folder.Path() + "ziptmp/Game.adf"), "new disk");
    EXPECT_EQ(TreeOf(folder.Path() + "ziptmp"), std::vector<std::string> { "Game.adf" });
}

TEST(LibzipReaderTest, ExtractionFailuresNameTheArchiveAndTheReason)
{
    TempFolder folder;
    const std::string archive = folder.Path() + "games.zip";
    testing_support::WriteZip(
        archive, { { "good.adf", std::string(1000, 'g') }, { "bad.adf", std::string(1000, 'b') } }, true);
    // Damage the stored data of bad.adf so that its CRC-32 no longer fits.
    std::string bytes = ReadFile(archive);
    bytes[bytes.find(std::string(1000, 'b')) + 500] = 'X';
    WriteFile(archive, bytes);
    std::filesystem::create_directories(folder.Path() + "ziptmp");
    struct Case {
        const char* name;
        std::string archive;
        std::string entry;
        std::string reason;
    };
    const Case cases[] = {
        { "missing archive", folder.Path() + "missing.zip", "good.adf", "No such file" },
        { "missing entry", archive, "nothing.adf", "No such file" },
        { "damaged data", archive, "bad.adf", "CRC error" },
        { "name with a folder", archive, "x/good.adf", "No such file" },
    };
    platform::linux_desktop::LibzipReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reader.ExtractEntry(c.archive, c.entry, folder.Path() + "ziptmp/"),
            "Cannot extract \"" + c.entry + "\" from the zip archive \"" + c.archive + "\": " + c.reason);
    }
    EXPECT_TRUE(TreeOf(folder.Path() + "ziptmp").empty());
}

TEST(LibzipReaderTest, HostileEntryNamesNeverWriteOutsideTheTarget)
{
    TempFolder folder;
    const std::string archive = folder.Path() + "hostile.zip";
    testing_support::WriteZip(archive,
        { { "../evil.adf", "up" }, { "/abs/x.adf", "absolute" }, { "a/..", "dots" }, { "..", "dots" }, { ".", "dot" },
            { "dir\\back.adf", "backslash" }, { "link.adf", "through a link" } });
    const std::string target = folder.Path() + "box/ziptmp/";
    std::filesystem::create_directories(target);
    WriteFile(folder.Path() + "outside.adf", "keep");
    ASSERT_EQ(::symlink((folder.Path() + "outside.adf").c_str(), (target + "link.adf").c_str()), 0);
    platform::linux_desktop::LibzipReader reader;

    struct Case {
        const char* name;
        std::string entry;
        bool extracted;
    };
    const Case cases[] = {
        { "parent in the stored name", "evil.adf", true },
        { "absolute stored name", "x.adf", true },
        { "backslash in the stored name", "back.adf", true },
        { "a link in the target is replaced, not followed", "link.adf", true },
        { "parent name", "..", false },
        { "current folder name", ".", false },
        { "empty name", "", false },
        { "stored name asked for whole", "../evil.adf", false },
        { "absolute name asked for whole", "/abs/x.adf", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reader.ExtractEntry(archive, c.entry, target).empty(), c.extracted);
    }

    EXPECT_EQ(TreeOf(folder.Path()),
        (std::vector<std::string> { "box", "box/ziptmp", "box/ziptmp/back.adf", "box/ziptmp/evil.adf",
            "box/ziptmp/link.adf", "box/ziptmp/x.adf", "hostile.zip", "outside.adf" }));
    EXPECT_EQ(ReadFile(target + "evil.adf"), "up");
    EXPECT_EQ(ReadFile(target + "back.adf"), "backslash");
    EXPECT_EQ(ReadFile(target + "link.adf"), "through a link");
    EXPECT_EQ(ReadFile(folder.Path() + "outside.adf"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(target + "link.adf"));
}

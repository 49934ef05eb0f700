/*
 * Tests LibzipReader against zip archives written by external tools (zip, 7z, Python's zipfile) or
 * by WriteZip, some of them damaged or patched byte by byte. ReadDirectory lists file entries with
 * their CRC-32 and backslash-separated names, leaving folder entries out; ExtractEntry and Extract
 * write one entry, found by its bare name, flat into a target folder and return an empty string or
 * an error text naming archive and reason; ReadDirectoryWith also hands chosen entries' contents
 * to a callback. The cases check that failures leave the target as it was and that no stored name
 * reaches outside it.
 */
#include "platform/linux/LibzipReader.h"

#include "tests/support/TempFolder.h"
#include "tests/support/ZipFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unistd.h>

using platform::ZipDirEntry;
using testing_support::CrcOf;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

std::vector<std::pair<uint32_t, std::string>> Sorted(const std::vector<ZipDirEntry>& entries)
{
    // Pairs of CRC-32 and name, sorted, so directories compare alike whatever order a tool stored
    // the entries in.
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
    // Lists files and folders alike, so an unexpected subfolder in a target shows up as its own
    // line.
    for (const auto& item : std::filesystem::recursive_directory_iterator(root))
        tree.push_back(std::filesystem::relative(item.path(), root).string());
    std::sort(tree.begin(), tree.end());
    return tree;
}

} // namespace

TEST(LibzipReaderTest, ReadsDirectoriesWrittenByRealTools)
{
    TempFolder folder;
    // Hundreds of kilobytes of zeros ending in "game", so the entry is large yet compresses well.
    const std::string game = std::string(901120, '\0') + "game";
    const std::string disk2 = "second disk";
    WriteFile(folder.Path() + "in/game.adf", game);
    WriteFile(folder.Path() + "in/folder/sub/disk2.adf", disk2);
    // The Python script stores two folder entries and then each file read from disk, with
    // force_zip64 when its second argument is "64".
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
    // Folder entries are absent, and slashes in stored names come back as backslashes.
    const std::vector<std::pair<uint32_t, std::string>> expected
        = Sorted({ { CrcOf(game), "game.adf" }, { CrcOf(disk2), "folder\\sub\\disk2.adf" } });
    platform::linux_desktop::LibzipReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string archive = folder.Path() + c.archive;
        std::string command = c.command;
        // The "@" is swapped for the quoted archive path, and every command then runs from inside
        // "in" so the stored names are relative to it.
        command.replace(command.find('@'), 1, "'" + archive + "'");
        command = "cd '" + folder.Path() + "in' && " + command;
        // std::system returns 0 only when the tool ran and succeeded.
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
    // With big.adf first and 1500 long-named entries after it, the later entries and the central
    // directory lie well before the file's last 64 KiB; index 1000 then holds the entry made with
    // i = 999.
    entries.insert(entries.begin(), { "big.adf", big });
    testing_support::WriteZip(folder.Path() + "many.zip", entries, true);
    platform::linux_desktop::LibzipReader reader;

    const platform::ZipDirectory directory = reader.ReadDirectory(folder.Path() + "many.zip");

    EXPECT_EQ(directory.error, "");
    ASSERT_EQ(directory.entries.size(), entries.size());
    EXPECT_EQ(directory.entries[1000].name, "a folder with a long name\\disk number 999.adf");
    EXPECT_EQ(directory.entries[1000].crc32, CrcOf("999"));
    // An empty string from ExtractEntry means success.
    EXPECT_EQ(reader.ExtractEntry(folder.Path() + "many.zip", "big.adf", folder.Path()), "");
    EXPECT_EQ(ReadFile(folder.Path() + "big.adf"), big);
}

TEST(LibzipReaderTest, DamagedOrMissingArchives)
{
    TempFolder folder;
    testing_support::WriteZip(folder.Path() + "good.zip", { { "a.adf", "aaaa" }, { "b.adf", "bbbb" } });
    const std::string good = ReadFile(folder.Path() + "good.zip");
    // Dropping the last 30 bytes removes the whole 22-byte end-of-central-directory record at the
    // file's end.
    WriteFile(folder.Path() + "cut.zip", good.substr(0, good.size() - 30));
    WriteFile(folder.Path() + "text.zip", "this is not an archive");
    WriteFile(folder.Path() + "empty.zip", "");
    // The second central-directory record's signature broken: libzip refuses the
    // whole archive, so the first entry is neither listed nor could be extracted.
    std::string second_broken = good;
    // The search for the second record starts after the first record's signature; its four
    // signature bytes are then overwritten.
    const std::size_t first_record = second_broken.find("PK\x01\x02");
    const std::size_t second_record = second_broken.find("PK\x01\x02", first_record + 4);
    ASSERT_NE(second_record, std::string::npos);
    second_broken.replace(second_record, 4, "XXXX");
    WriteFile(folder.Path() + "second.zip", second_broken);
    struct Case {
        const char* name;
        std::string file;
        std::string reason; ///< empty: no error at all
    };
    const Case cases[] = {
        { "cut short", "cut.zip", "Not a zip archive" },
        { "not an archive", "text.zip", "Not a zip archive" },
        { "empty file", "empty.zip", "Not a zip archive" },
        { "second directory record broken", "second.zip", "Not a zip archive" },
        { "vanished since the search", "missing.zip", "" },
    };
    platform::linux_desktop::LibzipReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case ends with no entries; only the missing file reports no error, so a file gone
        // since the search is not treated as damage.
        const platform::ZipDirectory directory = reader.ReadDirectory(folder.Path() + c.file);
        EXPECT_TRUE(directory.entries.empty());
        if (c.reason.empty())
            EXPECT_EQ(directory.error, "");
        else
            EXPECT_EQ(directory.error, "Cannot read the zip archive \"" + folder.Path() + c.file + "\": " + c.reason);
    }
    // Because the whole archive is refused, even the intact first entry cannot be extracted and no
    // file appears.
    EXPECT_NE(reader.ExtractEntry(folder.Path() + "second.zip", "a.adf", folder.Path()), "");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "a.adf"));
}

TEST(LibzipReaderTest, ExtractsByBareNameAndReplacesTheOlderFile)
{
    TempFolder folder;
    const std::string archive = folder.Path() + "games.zip";
    testing_support::WriteZip(archive, { { "docs/", "" }, { "disks/Game.adf", "new disk" }, { "other.adf", "other" } });
    WriteFile(folder.Path() + "ziptmp/Game.adf", "old disk");
    platform::linux_desktop::LibzipReader reader;

    // Game.adf is stored under "disks/", yet it is found by its bare name and written straight
    // into the target, over the older file.
    EXPECT_EQ(reader.ExtractEntry(archive, "Game.adf", folder.Path() + "ziptmp/"), "");

    EXPECT_EQ(ReadFile(folder.Path() + "ziptmp/Game.adf"), "new disk");
    // Neither the entry's folder nor the "docs/" folder entry is created.
    EXPECT_EQ(TreeOf(folder.Path() + "ziptmp"), std::vector<std::string> { "Game.adf" });
}

TEST(LibzipReaderTest, OfSeveralEntriesWithOneBareNameTheOneWithTheGivenCrcIsExtracted)
{
    TempFolder folder;
    const std::string archive = folder.Path() + "game.zip";
    WriteFile(folder.Path() + "in/disk1/game.adf", "disk one");
    WriteFile(folder.Path() + "in/disk2/game.adf", "disk two");
    ASSERT_EQ(std::system(("cd '" + folder.Path() + "in' && zip -q -r '" + archive + "' disk1 disk2").c_str()), 0);
    const std::string target = folder.Path() + "ziptmp/";
    std::filesystem::create_directories(target);
    struct Case {
        const char* name;
        std::optional<uint32_t> crc;
        std::string target_name;
        std::string written; ///< the file written in the target folder
        std::string content;
    };
    // The cases share one target and run in order: without a matching CRC-32 the first entry in
    // archive order, disk1's, is taken, and an empty target name writes under the entry's bare
    // name.
    const Case cases[] = {
        { "the second disk's CRC-32", CrcOf("disk two"), "", "game.adf", "disk two" },
        { "the first disk's CRC-32", CrcOf("disk one"), "", "game.adf", "disk one" },
        { "no entry has the CRC-32", CrcOf("disk three"), "", "game.adf", "disk one" },
        { "no CRC-32 given", std::nullopt, "", "game.adf", "disk one" },
        { "under another name", CrcOf("disk two"), "2_game.adf", "2_game.adf", "disk two" },
    };
    platform::linux_desktop::LibzipReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reader.Extract({ archive, "game.adf", c.crc, target, c.target_name }), "");
        EXPECT_EQ(ReadFile(target + c.written), c.content);
    }
    // Only the two names written exist, as each extraction replaces game.adf.
    EXPECT_EQ(TreeOf(target), (std::vector<std::string> { "2_game.adf", "game.adf" }));
}

TEST(LibzipReaderTest, ACodePage437NameIsReadAlikeForTheDirectoryAndTheExtraction)
{
    TempFolder folder;
    const std::string archive = folder.Path() + "dos.zip";
    // "été.adf" in code page 437, stored without the UTF-8 flag.
    testing_support::WriteZip(archive, { { "DISKS\\\x82t\x82.adf", "disk" } });
    platform::linux_desktop::LibzipReader reader;

    const platform::ZipDirectory directory = reader.ReadDirectory(archive);
    ASSERT_EQ(directory.entries.size(), 1u);
    // The same UTF-8 form is reported in the directory and accepted as the bare name for
    // extraction.
    EXPECT_EQ(directory.entries[0].name, "DISKS\\\xc3\xa9t\xc3\xa9.adf");
    EXPECT_EQ(reader.ExtractEntry(archive, "\xc3\xa9t\xc3\xa9.adf", folder.Path()), "");
    EXPECT_EQ(ReadFile(folder.Path() + "\xc3\xa9t\xc3\xa9.adf"), "disk");
}

TEST(LibzipReaderTest, ExtractionFailuresNameTheArchiveAndTheReason)
{
    TempFolder folder;
    const std::string archive = folder.Path() + "games.zip";
    testing_support::WriteZip(
        archive, { { "good.adf", std::string(1000, 'g') }, { "bad.adf", std::string(1000, 'b') } }, true);
    // Damage the stored data of bad.adf so that its CRC-32 no longer fits.
    std::string bytes = ReadFile(archive);
    // The run of 'b' is looked up in the raw archive bytes and one byte in its middle changed, so
    // the data no longer matches its CRC-32.
    bytes[bytes.find(std::string(1000, 'b')) + 500] = 'X';
    WriteFile(archive, bytes);
    std::filesystem::create_directories(folder.Path() + "ziptmp");
    struct Case {
        const char* name;
        std::string archive;
        std::string entry;
        std::string reason;
    };
    // Each message has the form Cannot extract "entry" from the zip archive "archive": reason; a
    // name with a folder is not found because only bare names match.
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
    // No failed extraction leaves a file behind, not even a partial one.
    EXPECT_TRUE(TreeOf(folder.Path() + "ziptmp").empty());
}

TEST(LibzipReaderTest, HostileEntryNamesNeverWriteOutsideTheTarget)
{
    TempFolder folder;
    const std::string archive = folder.Path() + "hostile.zip";
    // Stored names climb up, are absolute, are only dots, or use a backslash; link.adf is harmless
    // in the archive but meets a symlink in the target.
    testing_support::WriteZip(archive,
        { { "../evil.adf", "up" }, { "/abs/x.adf", "absolute" }, { "a/..", "dots" }, { "..", "dots" }, { ".", "dot" },
            { "dir\\back.adf", "backslash" }, { "link.adf", "through a link" } });
    const std::string target = folder.Path() + "box/ziptmp/";
    std::filesystem::create_directories(target);
    WriteFile(folder.Path() + "outside.adf", "keep");
    // The link in the target points at a file outside it, so writing through it would change
    // outside.adf.
    ASSERT_EQ(::symlink((folder.Path() + "outside.adf").c_str(), (target + "link.adf").c_str()), 0);
    platform::linux_desktop::LibzipReader reader;

    struct Case {
        const char* name;
        std::string entry;
        bool extracted;
    };
    // Stored names are cut to their last part, so "../evil.adf" is asked for as "evil.adf"; asked
    // names that are empty, are dot names or hold a slash are refused.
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

    // The whole temporary folder is listed to show that nothing was written outside box/ziptmp.
    EXPECT_EQ(TreeOf(folder.Path()),
        (std::vector<std::string> { "box", "box/ziptmp", "box/ziptmp/back.adf", "box/ziptmp/evil.adf",
            "box/ziptmp/link.adf", "box/ziptmp/x.adf", "hostile.zip", "outside.adf" }));
    EXPECT_EQ(ReadFile(target + "evil.adf"), "up");
    EXPECT_EQ(ReadFile(target + "back.adf"), "backslash");
    EXPECT_EQ(ReadFile(target + "link.adf"), "through a link");
    EXPECT_EQ(ReadFile(folder.Path() + "outside.adf"), "keep");
    // The link was replaced by a regular file.
    EXPECT_FALSE(std::filesystem::is_symlink(target + "link.adf"));
}

namespace {

/// Rewrites the 32-bit field at `offset` of the local header and at `central_offset`
/// of the central header of the only entry of a zip archive written by Python.
void PatchOnlyEntry(const std::string& archive, int local_offset, int central_offset, uint32_t value)
{
    std::string bytes = ReadFile(archive);
    const std::size_t central = bytes.find("PK\x01\x02");
    // The archive must start with a local header, which makes the local offset count from the
    // file's start.
    ASSERT_EQ(bytes.compare(0, 4, "PK\x03\x04"), 0);
    ASSERT_NE(central, std::string::npos);
    // Writes the value little-endian at both places, e.g. 0x12345678 becomes the bytes 78 56 34
    // 12; the central offset counts from the first central header.
    for (const std::size_t at : { std::size_t(local_offset), central + std::size_t(central_offset) }) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    WriteFile(archive, bytes);
}

/// Writes an archive with one entry through Python's zipfile.
void WritePythonZip(const std::string& archive, const std::string& name, long long zero_bytes)
{
    // Writes zero_bytes zero bytes at compression level 1; zeros compress well, so even a 64 MiB
    // entry gives a small archive.
    const std::string command
        = "python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w',"
          "zipfile.ZIP_DEFLATED,compresslevel=1); z.writestr(sys.argv[2],bytes(int(sys.argv[3])));"
          "z.close()\" '"
        + archive + "' '" + name + "' " + std::to_string(zero_bytes);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

} // namespace

TEST(LibzipReaderTest, AnEntryFarLargerThanAnyFloppyImageIsRefusedAndNothingIsLeft)
{
    TempFolder folder;
    // One byte over 64 MiB.
    const long long over = 64LL * 1024 * 1024 + 1;
    const std::string target = folder.Path() + "ziptmp/";
    std::filesystem::create_directories(target);
    WriteFile(target + "bomb.adf", "older file");
    struct Case {
        const char* name;
        long long size;
        std::optional<uint32_t> declared; ///< the size the archive's headers give instead
    };
    // The limit must hold against the data really produced, not only the declared size: a declared
    // value is patched into the uncompressed-size fields, offset 22 of the local and 24 of the
    // central header.
    const Case cases[] = {
        { "declared and actual size over the limit", over, std::nullopt },
        { "small declared size, actual size over the limit", over, 1000 },
        { "huge declared size, small actual size", 1000, 0xFFFFFFF0u },
    };
    platform::linux_desktop::LibzipReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string archive = folder.Path() + "bomb.zip";
        // Each case rewrites the same archive path from scratch before any patch.
        WritePythonZip(archive, "bomb.adf", c.size);
        if (c.declared)
            PatchOnlyEntry(archive, 22, 24, *c.declared);

        EXPECT_EQ(reader.ExtractEntry(archive, "bomb.adf", target),
            "Cannot extract \"bomb.adf\" from the zip archive \"" + archive
                + "\": the entry holds more than 64 MiB, far more than any floppy disk image");
        // The refused extraction leaves the older bomb.adf as the only file, with its old content.
        EXPECT_EQ(TreeOf(target), std::vector<std::string> { "bomb.adf" });
        EXPECT_TRUE(ReadFile(target + "bomb.adf") == "older file") << "the older file was replaced";
    }
}

TEST(LibzipReaderTest, TheCrc32OfEveryEntryIsCheckedEvenWhenItIsEmpty)
{
    // libzip leaves the check out for an entry of size 0: a 108-byte archive
    // whose only entry, d.adf, is empty and claims the CRC-32 12345678.
    TempFolder folder;
    const std::string archive = folder.Path() + "d.zip";
    const std::string command = "python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w');"
                                "z.writestr('d.adf',b''); z.close()\" '"
        + archive + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Offsets 14 and 16 are the CRC-32 fields of the local and central headers.
    PatchOnlyEntry(archive, 14, 16, 0x12345678u);
    // The size confirms that the archive has the layout the patch offsets assume.
    ASSERT_EQ(ReadFile(archive).size(), 108u);
    std::filesystem::create_directories(folder.Path() + "ziptmp");
    platform::linux_desktop::LibzipReader reader;

    const platform::ZipDirectory directory = reader.ReadDirectory(archive);
    ASSERT_EQ(directory.entries.size(), 1u);
    // The directory reports the patched CRC-32 as stored.
    EXPECT_EQ(directory.entries[0].crc32, 0x12345678u);
    EXPECT_EQ(reader.ExtractEntry(archive, "d.adf", folder.Path() + "ziptmp/"),
        "Cannot extract \"d.adf\" from the zip archive \"" + archive + "\": CRC error");
    EXPECT_TRUE(TreeOf(folder.Path() + "ziptmp").empty());
}

TEST(LibzipReaderTest, TheWantedEntriesAreReadWithTheDirectoryWithinTheirLimit)
{
    TempFolder folder;
    const std::string archive = folder.Path() + "games.zip";
    testing_support::WriteZip(
        archive, { { "docs/", "" }, { "a.adz", "first" }, { "b/b.dms", "second entry" }, { "c.dms", "third" } });
    platform::linux_desktop::LibzipReader reader;
    // Each entry taken: its name, then its content or the error.
    std::vector<std::pair<std::string, std::string>> taken;
    // The callback gets the directory's own entry by non-const reference; it records the content
    // or the error and marks the entry with disk_crc32 = 7.
    const auto take = [&](platform::ZipDirEntry& entry, const std::string& content, const std::string& error) {
        taken.emplace_back(entry.name, error.empty() ? content : error);
        entry.disk_crc32 = 7;
    };
    // Only names ending in ".dms" are read; a.adz is listed but not handed over.
    const auto dms = [](const platform::ZipDirEntry& entry) { return entry.name.ends_with(".dms"); };

    // The third argument limits each read entry's size in bytes; 100 exceeds every entry here.
    const platform::ZipDirectory directory = reader.ReadDirectoryWith(archive, dms, 100, take);
    EXPECT_EQ(taken,
        (std::vector<std::pair<std::string, std::string>> { { "b\\b.dms", "second entry" }, { "c.dms", "third" } }));
    // With docs/ left out the entries are a.adz, b\b.dms and c.dms; entry 0 was not taken, entry 1
    // carries the mark set in the callback.
    ASSERT_EQ(directory.entries.size(), 3u) << "the folder entry is not listed";
    EXPECT_EQ(directory.entries[0].disk_crc32, std::nullopt);
    EXPECT_EQ(directory.entries[1].disk_crc32, 7u) << "the entry taken is the directory's";
    EXPECT_EQ(directory.error, "");

    taken.clear();
    // With a limit of 5, "second entry" (12 bytes) reaches the callback as an error while "third"
    // (5 bytes) is still read, so a size equal to the limit is allowed.
    reader.ReadDirectoryWith(archive, dms, 5, take);
    EXPECT_EQ(taken,
        (std::vector<std::pair<std::string, std::string>> {
            { "b\\b.dms",
                "Cannot read \"b\\b.dms\" in the zip archive \"" + archive
                    + "\": the entry holds more than 64 MiB, far more than any floppy disk image" },
            { "c.dms", "third" } }));
    taken.clear();
    // A missing archive gives no entries and no callback call.
    EXPECT_EQ(reader.ReadDirectoryWith(folder.Path() + "none.zip", dms, 100, take).entries.size(), 0u);
    EXPECT_TRUE(taken.empty());

    // The CRC-32 is checked: d.adf claims 12345678.
    const std::string bad = folder.Path() + "d.zip";
    const std::string command = "python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w');"
                                "z.writestr('d.adf',b''); z.close()\" '"
        + bad + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    PatchOnlyEntry(bad, 14, 16, 0x12345678u);
    // Every entry is wanted here; the empty d.adf with a patched CRC-32 reaches the callback with
    // a CRC error instead of its content.
    reader.ReadDirectoryWith(
        bad, [](const platform::ZipDirEntry&) { return true; }, 100, take);
    EXPECT_EQ(taken,
        (std::vector<std::pair<std::string, std::string>> {
            { "d.adf", "Cannot read \"d.adf\" in the zip archive \"" + bad + "\": CRC error" } }));
}

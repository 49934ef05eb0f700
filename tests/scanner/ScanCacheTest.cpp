/*
 * Exercises ScanCache, which remembers per path what a scan read (an image's CRC, an archive's
 * directory, a folder's listing) together with the file's stat, and hands it back without calling
 * the read callback while that stat is unchanged. Each test builds a cache with a scan start time,
 * may Load the bytes of an earlier cache file, asks through ImageCrc, ArchiveDirectory and
 * FolderListing, then checks Changed() and Serialise(). The Remembered helpers pass callbacks that
 * yield nothing or an error, so any value they return must have come from the cache. The Read
 * helpers stand for a scan reading a file. Further tests feed in fixed byte images, damaged files,
 * asks from several threads and a huge file on disk behind a counting file system.
 */
#include "scanner/ScanCache.h"

#include "platform/IoError.h"
#include "platform/linux/PosixFileSystem.h"
#include "scanner/Crc32.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::FileStat;
using platform::FolderEntry;
using platform::ZipDirEntry;
using scanner::ScanCache;

namespace {

// Start time of the tests' scans, in the same nanoseconds as the stat times; every fixed time
// below lies well before it, so those files count as settled and may be kept.
constexpr int64_t SCAN_START = 2'000'000'000'000'000'000;

/// A file's stat with the given modification time, changed a second later.
FileStat Stat(uint64_t size, int64_t modified_ns, uint64_t inode)
{
    // Fields are given positionally: type, size, modified and changed time, device, inode. The
    // device is the same for every file, so the inode is what tells files apart.
    return { platform::FileType::File, size, modified_ns, modified_ns + 1'000'000'000, 2049, inode };
}

// The same stat typed as a folder; FolderListing keeps nothing for a path whose stat is a file's,
// as the last case of KeepsNoResultThatCouldHideAChange shows.
FileStat FolderStat(uint64_t size, int64_t modified_ns, uint64_t inode)
{
    FileStat stat = Stat(size, modified_ns, inode);
    stat.type = platform::FileType::Folder;
    return stat;
}

// IMAGE and ARCHIVE differ in size, modification time and inode, so passing one for the other is
// always a changed file.
const FileStat IMAGE = Stat(901120, 1'000'000'000'000'000'000, 42);
const FileStat ARCHIVE = Stat(2400, 1'100'000'000'000'000'000, 43);
// The second entry has a zero CRC and an empty name; the first test expects both to come back, so
// such an entry survives a write and a load.
const std::vector<ZipDirEntry> LISTING { { 0xCBF43926u, "disks\\game.adf" }, { 0u, "" } };

/// Cache files as earlier versions of the program wrote them, byte for byte. The
/// scan of a small tree: two images, two archives and two folders, each kind in
/// path order.
const char SMALL_TREE_FILE[] = "5A6172564F207363616E20636163686520330A010C0000002F67616D65732F61"
                               "2E61646600C00D0000000000070064A7B3B6E00D07CAFEE2B3B6E00D01080000"
                               "00000000290000000000000078563412010C0000002F67616D65732F622E6164"
                               "6600C00D0000000000000064A7B3B6E00D00CAFEE2B3B6E00D01080000000000"
                               "002A000000000000002639F4CB020C0000002F67616D65732F632E7A6970B004"
                               "0000000000000300EE042CFC430F03CA88402CFC430F01080000000000002D00"
                               "000000000000010000000403020105000000782E616466020C0000002F67616D"
                               "65732F7A2E7A697060090000000000000000EE042CFC430F00CA88402CFC430F"
                               "01080000000000002B0000000000000002000000EFBEADDE170000006469736B"
                               "735C47616D6520284469736B2031292E616466000000000A000000726561646D"
                               "652E74787403070000002F67616D65732F001000000000000000007862A441A7"
                               "1000CA129EA441A71001080000000000002C0000000000000005000000000500"
                               "0000612E6164660005000000622E6164660005000000632E7A69700103000000"
                               "73756200050000007A2E7A6970030B0000002F67616D65732F7375622F001000"
                               "0000000000000002C01C870A1200CA9CFB1C870A120108000000000000320000"
                               "0000000000010000000005000000782E616466060000008E50BE9F";
/// One folder holding a file, a folder, a link to a folder and a link to a file.
const char FOLDER_WITH_LINKS_FILE[] = "5A6172564F207363616E20636163686520330A03070000002F67616D65732F00"
                                      "1000000000000000007862A441A71000CA129EA441A71001080000000000002C"
                                      "000000000000000400000000080000006469736B2E6164660103000000737562"
                                      "0309000000746F2D666F6C6465720207000000746F2D66696C650100000038E1"
                                      "5E37";

/// The reads of the scan that wrote SMALL_TREE_FILE, in the order the search and
/// the workers may take them; each read counts itself in `reads`.
using Ask = std::function<void(ScanCache&, std::atomic<int>& reads)>;
// Six asks on six distinct paths. With three threads, AskOnThreads gives thread 0 asks 0 and 3,
// thread 1 asks 1 and 4, and thread 2 asks 2 and 5, so records are added in varying order while
// Serialise must still give the same bytes.
const Ask SMALL_TREE_READS[] = {
    [](ScanCache& cache, std::atomic<int>& reads) {
        cache.FolderListing("/games/sub/", FolderStat(4096, 1'300'000'000'000'000'000, 50), [&] {
            ++reads;
            return std::vector<FolderEntry> { { "x.adf" } };
        });
    },
    [](ScanCache& cache, std::atomic<int>& reads) {
        cache.ArchiveDirectory("/games/z.zip", ARCHIVE, [&] {
            ++reads;
            return platform::ZipDirectory { { { 0xDEADBEEFu, "disks\\Game (Disk 1).adf" }, { 0u, "readme.txt" } }, {} };
        });
    },
    [](ScanCache& cache, std::atomic<int>& reads) {
        cache.ImageCrc("/games/b.adf", IMAGE, [&] {
            ++reads;
            return 0xCBF43926u;
        });
    },
    [](ScanCache& cache, std::atomic<int>& reads) {
        cache.FolderListing("/games/", FolderStat(4096, 1'200'000'000'000'000'000, 44), [&] {
            ++reads;
            return std::vector<FolderEntry> { { "a.adf" }, { "b.adf" }, { "c.zip" }, { "sub", true }, { "z.zip" } };
        });
    },
    [](ScanCache& cache, std::atomic<int>& reads) {
        cache.ImageCrc("/games/a.adf", Stat(901120, 1'000'000'000'000'000'007, 41), [&] {
            ++reads;
            return 0x12345678u;
        });
    },
    [](ScanCache& cache, std::atomic<int>& reads) {
        cache.ArchiveDirectory("/games/c.zip", Stat(1200, 1'100'000'000'000'000'003, 45), [&] {
            ++reads;
            return platform::ZipDirectory { { { 0x01020304u, "x.adf" } }, {} };
        });
    },
};

/// Runs `asks` on `cache` from `threads` threads at once, each taking every
/// `threads`-th; how many reads they made.
template <typename Asks> int AskOnThreads(ScanCache& cache, const Asks& asks, std::size_t threads)
{
    // One counter is shared by every thread through the captured reference; it is atomic because
    // reads may run at once.
    std::atomic<int> reads { 0 };
    std::vector<std::thread> running;
    for (std::size_t first = 0; first < threads; ++first) {
        // `first` is captured by value because the loop variable moves on before the thread runs;
        // everything else is captured by reference and outlives the threads because of the joins
        // below.
        running.emplace_back([&, first] {
            // Thread `first` takes asks first, first + threads, and so on; with 3 threads and 6
            // asks, thread 2 takes asks 2 and 5.
            for (std::size_t i = first; i < std::size(asks); i += threads)
                asks[i](cache, reads);
        });
    }
    for (std::thread& thread : running)
        thread.join();
    // Read only after every join, so the count is final.
    return reads;
}

/// What a cache gives back without reading: each read gives nothing, or an error.
std::optional<uint32_t> RememberedCrc(ScanCache& cache, const std::string& path, const FileStat& status)
{
    // A read that gives nothing is not kept, as KeepsNoResultThatCouldHideAChange shows, so this
    // probe adds no record of its own.
    return cache.ImageCrc(path, status, [] { return std::nullopt; });
}

std::optional<std::vector<ZipDirEntry>> RememberedListing(
    ScanCache& cache, const std::string& path, const FileStat& status)
{
    // The callback runs only when the cache has nothing valid, and its error text "read" marks
    // that case.
    platform::ZipDirectory directory = cache.ArchiveDirectory(path, status, [] {
        return platform::ZipDirectory { {}, "read" };
    });
    if (directory.error == "read")
        return std::nullopt;
    return std::move(directory.entries);
}

std::optional<std::vector<FolderEntry>> RememberedFolder(
    ScanCache& cache, const std::string& path, const FileStat& status)
{
    // An empty result counts as not remembered; this holds because empty listings are never kept,
    // as KeepsNoResultThatCouldHideAChange shows.
    std::vector<FolderEntry> entries = cache.FolderListing(path, status, [] { return std::vector<FolderEntry> {}; });
    if (entries.empty())
        return std::nullopt;
    return entries;
}

/// A scan asking for a file that, if read, gives these values.
void ReadImage(ScanCache& cache, const std::string& path, const FileStat& status, uint32_t crc)
{
    // If the cache already holds an unchanged record, the callback is not called and `crc` is
    // ignored; either way the path counts as asked in this scan.
    cache.ImageCrc(path, status, [crc] { return crc; });
}

void ReadArchive(
    ScanCache& cache, const std::string& path, const FileStat& status, const std::vector<ZipDirEntry>& entries)
{
    cache.ArchiveDirectory(path, status, [&] { return platform::ZipDirectory { entries, {} }; });
}

void ReadFolder(
    ScanCache& cache, const std::string& path, const FileStat& status, const std::vector<FolderEntry>& entries)
{
    cache.FolderListing(path, status, [&] { return entries; });
}

/// A cache file as a scan that read one image and one archive writes it.
std::string WrittenCache()
{
    // A fresh cache with nothing loaded, so both reads run and both records go into the written
    // bytes.
    ScanCache cache(SCAN_START);
    ReadImage(cache, "/games/a.adf", IMAGE, 0x12345678u);
    ReadArchive(cache, "/games/b.zip", ARCHIVE, LISTING);
    return cache.Serialise();
}

ScanCache Loaded(const std::string& bytes)
{
    // Returned by value, which needs ScanCache to be movable or copyable.
    ScanCache cache(SCAN_START);
    cache.Load(bytes);
    return cache;
}

/// `bytes` with the closing checksum made right again, so that only the records
/// themselves are damaged.
std::string Resealed(std::string bytes)
{
    // The last four bytes are the checksum; the CRC-32 is taken over every byte before them,
    // starting from all ones and inverted at the end.
    const std::size_t body = bytes.size() - 4;
    const uint32_t crc = ~scanner::UpdateCrc32(0xFFFFFFFFu, reinterpret_cast<const unsigned char*>(bytes.data()), body);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[body + i] = static_cast<char>(crc >> (8 * i));
    return bytes;
}

bool HoldsBoth(ScanCache& cache)
{
    // True only if both records that WrittenCache stores come back unread.
    return RememberedCrc(cache, "/games/a.adf", IMAGE).has_value()
        && RememberedListing(cache, "/games/b.zip", ARCHIVE).has_value();
}

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    // Two hex digits make one byte, so "0A" gives byte 10; a lone trailing digit is dropped by the
    // i + 1 bound.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

} // namespace

// One record of each kind is round-tripped through Serialise and Load. Then each stat field is
// changed alone to show that it invalidates the record, and kinds and letter case are shown to be
// kept apart.
TEST(ScanCacheTest, GivesBackWhatTheLastScanReadWhileTheFileIsUnchanged)
{
    ScanCache cache = Loaded(WrittenCache());

    EXPECT_EQ(RememberedCrc(cache, "/games/a.adf", IMAGE), 0x12345678u);
    const std::optional<std::vector<ZipDirEntry>> listing = RememberedListing(cache, "/games/b.zip", ARCHIVE);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->size(), 2u);
    EXPECT_EQ(listing->at(0).name, "disks\\game.adf");
    EXPECT_EQ(listing->at(0).crc32, 0xCBF43926u);

    struct Change {
        const char* name;
        void (*change)(FileStat&);
    };
    // Each change is a single step of one field, so a record must be dropped on any difference,
    // not just a large one.
    for (const Change& change : {
             Change { "size", [](FileStat& stat) { --stat.size; } },
             Change { "modification time by one nanosecond", [](FileStat& stat) { ++stat.modified_ns; } },
             Change { "change time by one nanosecond", [](FileStat& stat) { ++stat.changed_ns; } },
             Change { "device", [](FileStat& stat) { ++stat.device; } },
             Change { "inode", [](FileStat& stat) { ++stat.inode; } },
         }) {
        SCOPED_TRACE(change.name);
        FileStat changed = IMAGE;
        change.change(changed);
        EXPECT_FALSE(RememberedCrc(cache, "/games/a.adf", changed));
        EXPECT_FALSE(RememberedListing(cache, "/games/b.zip", changed));
    }
    EXPECT_FALSE(RememberedCrc(cache, "/games/b.zip", ARCHIVE)) << "an archive is no image";
    EXPECT_FALSE(RememberedListing(cache, "/games/a.adf", IMAGE)) << "an image is no archive";
    EXPECT_FALSE(RememberedCrc(cache, "/games/A.adf", IMAGE)) << "paths are compared exactly";
}

// A folder listing comes back with name, folder flag and link flag per entry, in stored order,
// while the folder's stat is unchanged.
TEST(ScanCacheTest, GivesBackAFoldersListingWhileTheFolderIsUnchanged)
{
    const FileStat folder = FolderStat(4096, 1'200'000'000'000'000'000, 44);
    const std::vector<FolderEntry> entries { { "disk.adf", false, false }, { "sub", true, false },
        { "to-folder", true, true }, { "to-file", false, true } };
    // A scan keeps no listing that holds links; a cache file holding one, as an
    // earlier version of the program wrote it, still reads back whole.
    ScanCache cache = Loaded(FromHex(FOLDER_WITH_LINKS_FILE));

    const std::optional<std::vector<FolderEntry>> listing = RememberedFolder(cache, "/games/", folder);
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].name);
        EXPECT_EQ(listing->at(i).name, entries[i].name);
        EXPECT_EQ(listing->at(i).is_folder, entries[i].is_folder);
        EXPECT_EQ(listing->at(i).is_link, entries[i].is_link);
    }
    FileStat changed = folder;
    ++changed.changed_ns;
    // A change time one nanosecond later is enough to drop the listing.
    EXPECT_FALSE(RememberedFolder(cache, "/games/", changed));
    // The same stat under another path finds nothing, so lookups go by path.
    EXPECT_FALSE(RememberedFolder(cache, "/games/sub/", folder));
}

// Every input below must load as an empty cache rather than fail or hand back records.
TEST(ScanCacheTest, DamagedTruncatedOrForeignFilesAreIgnored)
{
    const std::string good = WrittenCache();
    ScanCache whole = Loaded(good);
    ASSERT_TRUE(HoldsBoth(whole));

    std::string flipped = good;
    // Flips the lowest bit of one byte past the header, so only the closing checksum no longer
    // matches.
    flipped[40] = static_cast<char>(flipped[40] ^ 0x01);
    std::string huge_length = good;
    huge_length[22] = '\x01'; // the first path's length
    std::string unknown_kind = good;
    // The first 19 bytes are the magic text (see the "cut after the magic text" and "an older
    // version" cases), so byte 19 is the first record's kind; the case name says 9 is a kind the
    // loader does not know.
    unknown_kind[19] = '\x09';
    std::string miscounted = good;
    miscounted[good.size() - 8] = '\x03'; // the number of records
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The resealed cases have a correct checksum, so they are caught only by the record checks.
    // The others fail on the checksum, the length, or the magic text, or are not a cache file at
    // all.
    for (const Case& c : {
             Case { "empty", "" },
             Case { "one bit changed", flipped },
             Case { "a path length past the end", Resealed(huge_length) },
             Case { "an unknown kind of record", Resealed(unknown_kind) },
             Case { "a wrong number of records", Resealed(miscounted) },
             Case { "cut short", good.substr(0, good.size() - 9) },
             Case { "cut after the magic text", good.substr(0, 19) },
             Case { "bytes appended", good + "x" },
             Case { "a collection file", "[A]\r\nAtlas=/games/a.adf\r\n" },
             Case { "an older version", "ZarVO scan cache 2\n" + good.substr(19) },
         }) {
        SCOPED_TRACE(c.name);
        // Neither record may survive any of these inputs.
        ScanCache cache = Loaded(c.bytes);
        EXPECT_FALSE(RememberedCrc(cache, "/games/a.adf", IMAGE));
        EXPECT_FALSE(RememberedListing(cache, "/games/b.zip", ARCHIVE));
    }
}

// Serialise writes only what this scan asked about and found unchanged or read; Changed() says
// whether that differs from the file that was loaded.
TEST(ScanCacheTest, KeepsOnlyWhatThisScanReadOrFoundUnchanged)
{
    ScanCache cache(SCAN_START);
    cache.Load(WrittenCache());
    // The loaded file holds records that nothing has asked for yet, so what would be written
    // differs from it.
    EXPECT_TRUE(cache.Changed());
    EXPECT_EQ(cache.Serialise(), ScanCache(SCAN_START).Serialise()) << "nothing of the last scan is kept unasked";

    ReadImage(cache, "/games/a.adf", IMAGE, 0x12345678u);
    EXPECT_TRUE(cache.Changed()) << "the archive is not there yet";
    ReadArchive(cache, "/games/b.zip", ARCHIVE, LISTING);
    // Both records are now asked for with unchanged stats, so the cache matches the file again,
    // byte for byte.
    EXPECT_FALSE(cache.Changed());
    EXPECT_EQ(cache.Serialise(), WrittenCache());

    FileStat rewritten = IMAGE;
    ++rewritten.changed_ns;
    struct Case {
        const char* name;
        std::function<void(ScanCache&)> change;
    };
    // Each case starts from a state equal to the loaded file and makes one change: a new value, a
    // new stat, an extra image, or an extra folder record. Any of them must count as a change.
    for (const Case& c : {
             Case { "another CRC, read after a rewrite",
                 [&](ScanCache& next) { ReadImage(next, "/games/a.adf", rewritten, 1u); } },
             Case { "another status", [](ScanCache& next) { ReadImage(next, "/games/a.adf", ARCHIVE, 0x12345678u); } },
             Case { "another listing, read after a rewrite",
                 [&](ScanCache& next) { ReadArchive(next, "/games/b.zip", rewritten, { LISTING[0] }); } },
             Case { "one more file", [](ScanCache& next) { ReadImage(next, "/games/c.adf", IMAGE, 3u); } },
             Case { "a folder",
                 [](ScanCache& next) {
                     ReadFolder(next, "/games/", FolderStat(4096, 1'200'000'000'000'000'000, 44), { { "a.adf" } });
                 } },
         }) {
        SCOPED_TRACE(c.name);
        // The rescan above, then one change.
        ScanCache next = Loaded(WrittenCache());
        ReadImage(next, "/games/a.adf", IMAGE, 0x12345678u);
        ReadArchive(next, "/games/b.zip", ARCHIVE, LISTING);
        ASSERT_FALSE(next.Changed());
        c.change(next);
        EXPECT_TRUE(next.Changed());
    }

    ScanCache after_damage(SCAN_START);
    // Bytes that fail to load count as a file on disk that differs from what would be written.
    after_damage.Load("damaged");
    EXPECT_TRUE(after_damage.Changed()) << "a damaged file is replaced even by an empty cache";
    ScanCache after_none(SCAN_START);
    // An empty input with nothing asked matches an empty cache, so nothing needs writing.
    after_none.Load("");
    EXPECT_FALSE(after_none.Changed());
}

// Each case is a result that must be handed back to the caller but not kept: a read that gave up
// or threw, an archive error, an empty or link-holding listing, a missing status, or a stat of the
// wrong type.
TEST(ScanCacheTest, KeepsNoResultThatCouldHideAChange)
{
    const FileStat folder = FolderStat(4096, 1'200'000'000'000'000'000, 44);
    struct Case {
        const char* name;
        std::function<void(ScanCache&)> ask; ///< checks that the read's own result comes back
    };
    const Case cases[] = {
        { "an image whose read gave up",
            [](ScanCache& cache) {
                EXPECT_FALSE(cache.ImageCrc("/games/a.adf", IMAGE, [] { return std::nullopt; }));
            } },
        { "an image whose read failed",
            [](ScanCache& cache) {
                // The read's exception passes out through ImageCrc unchanged.
                EXPECT_THROW(cache.ImageCrc("/games/a.adf", IMAGE,
                                 []() -> std::optional<uint32_t> { throw platform::IoError("bad sector"); }),
                    platform::IoError);
            } },
        { "an archive read with an error, whose message must come again",
            [](ScanCache& cache) {
                const platform::ZipDirectory directory = cache.ArchiveDirectory("/games/b.zip", ARCHIVE, [] {
                    return platform::ZipDirectory { { LISTING[0] }, "damaged" };
                });
                EXPECT_EQ(directory.entries.size(), 1u);
                EXPECT_EQ(directory.error, "damaged");
            } },
        { "an empty folder, which is what a failed listing gives",
            [&](ScanCache& cache) {
                EXPECT_TRUE(cache.FolderListing("/games/", folder, [] { return std::vector<FolderEntry> {}; }).empty());
            } },
        { "a folder holding a link, whose target may turn into a folder",
            [&](ScanCache& cache) {
                const std::vector<FolderEntry> entries { { "a.adf" }, { "link", false, true } };
                EXPECT_EQ(cache.FolderListing("/games/", folder, [&] { return entries; }), entries);
            } },
        { "a file without a status",
            [](ScanCache& cache) { EXPECT_EQ(cache.ImageCrc("/games/a.adf", std::nullopt, [] { return 1u; }), 1u); } },
        { "an image with a folder's status",
            [&](ScanCache& cache) { EXPECT_EQ(cache.ImageCrc("/games/a.adf", folder, [] { return 1u; }), 1u); } },
        { "an archive with a folder's status",
            [&](ScanCache& cache) {
                EXPECT_EQ(cache
                              .ArchiveDirectory("/games/b.zip", folder,
                                  [] {
                                      return platform::ZipDirectory { LISTING, {} };
                                  })
                              .entries,
                    LISTING);
            } },
        { "a folder with a file's status",
            [](ScanCache& cache) {
                EXPECT_EQ(cache.FolderListing("/games/", IMAGE, [] { return std::vector<FolderEntry> { { "a.adf" } }; })
                              .size(),
                    1u);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScanCache cache(SCAN_START);
        c.ask(cache);
        // Whatever the ask returned, the cache still equals an empty one.
        EXPECT_FALSE(cache.Changed());
        EXPECT_EQ(cache.Serialise(), ScanCache(SCAN_START).Serialise());
    }
}

TEST(ScanCacheTest, FilesChangedShortlyBeforeTheScanAreNotRemembered)
{
    // Another change within the same tick of the file system's clock would keep
    // their time, so they are read again next time.
    // The change time counts as well: a file rewritten now with an old
    // modification time.
    FileStat settled = Stat(10, SCAN_START - 2, 9);
    // Changed one nanosecond before the scan started, so the record is kept.
    settled.changed_ns = SCAN_START - 1;
    FileStat changed_now = Stat(10, SCAN_START - 2, 11);
    // Modified long ago but changed exactly at the scan start, so it is not kept; equality with
    // the start already counts as too recent.
    changed_now.changed_ns = SCAN_START;
    ScanCache cache(SCAN_START);
    // Modified exactly at SCAN_START, so it is not kept; the archive and folder below are newer
    // still.
    ReadImage(cache, "/games/new.adf", Stat(10, SCAN_START, 7), 1u);
    ReadArchive(cache, "/games/new.zip", Stat(10, SCAN_START + 5, 8), LISTING);
    ReadImage(cache, "/games/old.adf", settled, 2u);
    ReadImage(cache, "/games/rewritten.adf", changed_now, 3u);
    ReadFolder(cache, "/games/new/", FolderStat(10, SCAN_START + 1, 10), { { "a.adf" } });

    ScanCache next = Loaded(cache.Serialise());
    EXPECT_FALSE(RememberedCrc(next, "/games/new.adf", Stat(10, SCAN_START, 7)));
    EXPECT_FALSE(RememberedListing(next, "/games/new.zip", Stat(10, SCAN_START + 5, 8)));
    // Only the settled image survives the write and load.
    EXPECT_EQ(RememberedCrc(next, "/games/old.adf", settled), 2u);
    EXPECT_FALSE(RememberedCrc(next, "/games/rewritten.adf", changed_now));
    EXPECT_FALSE(RememberedFolder(next, "/games/new/", FolderStat(10, SCAN_START + 1, 10)));

    // A scan whose clock puts the change just now finds the record, and keeps it
    // no more than one it read.
    ScanCache earlier(settled.changed_ns);
    earlier.Load(cache.Serialise());
    // Load still gives the record back, so the time check applies to what is kept, not to lookups.
    EXPECT_EQ(RememberedCrc(earlier, "/games/old.adf", settled), 2u);
    // Although the record was found, nothing is written.
    EXPECT_EQ(earlier.Serialise(), ScanCache(SCAN_START).Serialise());
}

TEST(ScanCacheTest, WritesTheFileEarlierVersionsWroteAndAnUnchangedRescanWritesItAgain)
{
    const std::string known = FromHex(SMALL_TREE_FILE);

    ScanCache first(SCAN_START);
    // All six asks read once, since nothing is loaded; the written bytes must match the fixed file
    // whatever order the threads took.
    EXPECT_EQ(AskOnThreads(first, SMALL_TREE_READS, 3), 6);
    EXPECT_TRUE(first.Changed()) << "against no file";
    EXPECT_EQ(first.Serialise(), known);

    ScanCache rescan = Loaded(known);
    // Every stat matches the fixed file, so no callback runs and the same bytes are written again.
    EXPECT_EQ(AskOnThreads(rescan, SMALL_TREE_READS, 3), 0);
    EXPECT_FALSE(rescan.Changed());
    EXPECT_EQ(rescan.Serialise(), known);

    // A listing holding links is never kept from a read (see KeepsNoResultThatCouldHideAChange),
    // but once loaded and found unchanged it is written back as it was.
    ScanCache with_links = Loaded(FromHex(FOLDER_WITH_LINKS_FILE));
    ASSERT_TRUE(RememberedFolder(with_links, "/games/", FolderStat(4096, 1'200'000'000'000'000'000, 44)));
    EXPECT_FALSE(with_links.Changed());
    EXPECT_EQ(with_links.Serialise(), FromHex(FOLDER_WITH_LINKS_FILE));
}

TEST(ScanCacheTest, ThreadsAskingAtOnceKeepWhatOneThreadKeeps)
{
    // The last scan read the first half of the files; each file is an image, an
    // archive and a folder.
    constexpr int FILES = 2000;
    // Path, stat and CRC are pure functions of i, so every thread computes the same expected
    // values; the .adf and .zip paths share one stat but are separate records.
    const auto path = [](int i) { return "/games/" + std::to_string(i); };
    const auto stat = [](int i) { return Stat(1000 + i, 1'000'000'000'000'000'000 + i, 100 + i); };
    const auto crc = [](int i) { return static_cast<uint32_t>(i) * 2654435761u; };
    std::vector<Ask> asks;
    std::atomic<int> wrong { 0 };
    for (int i = 0; i < FILES; ++i) {
        asks.push_back([&, i](ScanCache& cache, std::atomic<int>& reads) {
            const auto image = cache.ImageCrc(path(i) + ".adf", stat(i), [&] {
                ++reads;
                return crc(i);
            });
            const auto archive = cache.ArchiveDirectory(path(i) + ".zip", stat(i), [&] {
                ++reads;
                return platform::ZipDirectory { { { crc(i), "disk.adf" } }, {} };
            });
            FileStat folder_stat = stat(i);
            folder_stat.type = platform::FileType::Folder;
            const auto folder = cache.FolderListing(path(i) + "/", folder_stat, [&] {
                ++reads;
                return std::vector<FolderEntry> { { std::to_string(i) + ".adf" } };
            });
            // Any result, remembered or freshly read, that differs from what file i should give is
            // counted.
            if (image != crc(i) || archive.entries.at(0).crc32 != crc(i)
                || folder.at(0).name != std::to_string(i) + ".adf")
                ++wrong;
        });
    }
    ScanCache last(SCAN_START);
    // The first half is read on one thread: 1000 files times three reads each gives 3000.
    EXPECT_EQ(AskOnThreads(last, std::vector<Ask>(asks.begin(), asks.begin() + FILES / 2), 1), 3 * FILES / 2);
    const std::string last_file = last.Serialise();

    ScanCache one_thread = Loaded(last_file);
    // The first half comes from the cache, so only the second half's 3000 reads run.
    EXPECT_EQ(AskOnThreads(one_thread, asks, 1), 3 * FILES / 2);
    ScanCache four_threads = Loaded(last_file);
    EXPECT_EQ(AskOnThreads(four_threads, asks, 4), 3 * FILES / 2) << "only the second half is read";

    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(four_threads.Changed());
    // Four threads adding records in any order must write exactly what one thread writes.
    EXPECT_EQ(four_threads.Serialise(), one_thread.Serialise());
    ScanCache again = Loaded(four_threads.Serialise());
    // Every record is now remembered, so nothing is read and the file would not change.
    EXPECT_EQ(AskOnThreads(again, asks, 4), 0);
    EXPECT_FALSE(again.Changed());
}

namespace {

/// The real file system, counting the bytes read through it.
class CountedFiles : public platform::linux_desktop::PosixFileSystem {
public:
    // Wraps each opened file so that every Read adds the number of bytes it returned to `read`.
    std::unique_ptr<platform::InputFile> OpenRead(const std::string& path) override
    {
        class Counted : public platform::InputFile {
        public:
            Counted(std::unique_ptr<platform::InputFile> file, uint64_t& read)
                : m_file(std::move(file))
                , m_read(read)
            {
            }
            std::size_t Read(unsigned char* buffer, std::size_t size) override
            {
                const std::size_t got = m_file->Read(buffer, size);
                m_read += got;
                return got;
            }

        private:
            std::unique_ptr<platform::InputFile> m_file;
            // Points into the owning CountedFiles, so a Counted must not outlive it.
            uint64_t& m_read;
        };
        return std::make_unique<Counted>(PosixFileSystem::OpenRead(path), read);
    }
    // Adds the file's full stat size as if read whole, and yields nothing; a loader taking this
    // path on the 3 GiB files below would pass the test's 1 MiB limit.
    std::optional<std::string> ReadWholeFile(const std::string& path) override
    {
        // Counted without reading: a whole read of the files below would take
        // gigabytes.
        read += Stat(path).value_or(FileStat {}).size;
        return std::nullopt;
    }

    uint64_t read = 0;
};

} // namespace

// A cache file far past the usual size must be rejected after reading only a small part of it.
TEST(ScanCacheFileTest, AHugeCacheFileIsIgnoredWithoutBeingReadWhole)
{
    testing_support::TempFolder folder;
    const std::string path = folder.Path() + scanner::SCAN_CACHE_FILE;
    // 3 << 30 bytes, that is 3 GiB.
    const uint64_t huge = uint64_t { 3 } << 30;
    struct Case {
        const char* name;
        std::string start; ///< the first bytes of a file of 3 GiB, the rest a hole
    };
    for (const Case& c : { Case { "foreign", "a film" }, Case { "behind a cache file's start", WrittenCache() } }) {
        SCOPED_TRACE(c.name);
        testing_support::WriteFile(path, c.start);
        // Extending the file with truncate leaves a hole after the written start, so the 3 GiB
        // take up little disk space.
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(huge)), 0);
        CountedFiles files;

        ScanCache cache = scanner::LoadScanCache(files, path, SCAN_START);

        // Fewer than 1 MiB may be read from the 3 GiB file.
        EXPECT_LT(files.read, uint64_t { 1 } << 20);
        EXPECT_FALSE(RememberedCrc(cache, "/games/a.adf", IMAGE));
        // A file is there that this scan would not write, so it counts as changed.
        EXPECT_TRUE(cache.Changed()) << "the file is replaced at the end of the scan";
    }

    // The same loading path with a file of normal size still gives both records back.
    testing_support::WriteFile(path, WrittenCache());
    CountedFiles files;
    ScanCache whole = scanner::LoadScanCache(files, path, SCAN_START);
    EXPECT_TRUE(HoldsBoth(whole)) << "a whole file of the usual size";
}

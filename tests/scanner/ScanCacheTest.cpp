#include "scanner/ScanCache.h"

#include "platform/linux/PosixFileSystem.h"
#include "scanner/Crc32.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

using platform::FileStat;
using platform::ZipDirEntry;
using scanner::ScanCache;

namespace {

constexpr int64_t SCAN_START = 2'000'000'000'000'000'000;

/// A file's stat with the given modification time, changed a second later.
FileStat Stat(uint64_t size, int64_t modified_ns, uint64_t inode)
{
    return { platform::FileType::File, size, modified_ns, modified_ns + 1'000'000'000, 2049, inode };
}

FileStat FolderStat(uint64_t size, int64_t modified_ns, uint64_t inode)
{
    FileStat stat = Stat(size, modified_ns, inode);
    stat.type = platform::FileType::Folder;
    return stat;
}

const FileStat IMAGE = Stat(901120, 1'000'000'000'000'000'000, 42);
const FileStat ARCHIVE = Stat(2400, 1'100'000'000'000'000'000, 43);
const std::vector<ZipDirEntry> LISTING { { 0xCBF43926u, "disks\\game.adf" }, { 0u, "" } };

/// A cache file as a scan that read one image and one archive writes it.
std::string WrittenCache()
{
    ScanCache cache(SCAN_START);
    cache.RememberImage("/games/a.adf", IMAGE, 0x12345678u);
    cache.RememberListing("/games/b.zip", ARCHIVE, LISTING);
    return cache.Serialise();
}

ScanCache Loaded(const std::string& bytes)
{
    ScanCache cache(SCAN_START);
    cache.Load(bytes);
    return cache;
}

/// `bytes` with the closing checksum made right again, so that only the records
/// themselves are damaged.
std::string Resealed(std::string bytes)
{
    const std::size_t body = bytes.size() - 4;
    const uint32_t crc = ~scanner::UpdateCrc32(0xFFFFFFFFu, reinterpret_cast<const unsigned char*>(bytes.data()), body);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[body + i] = static_cast<char>(crc >> (8 * i));
    return bytes;
}

bool HoldsBoth(const ScanCache& cache)
{
    return cache.ImageCrc("/games/a.adf", IMAGE).has_value() && cache.Listing("/games/b.zip", ARCHIVE) != nullptr;
}

} // namespace

TEST(ScanCacheTest, GivesBackWhatTheLastScanReadWhileTheFileIsUnchanged)
{
    const ScanCache cache = Loaded(WrittenCache());

    EXPECT_EQ(cache.ImageCrc("/games/a.adf", IMAGE), 0x12345678u);
    ASSERT_NE(cache.Listing("/games/b.zip", ARCHIVE), nullptr);
    EXPECT_EQ(cache.Listing("/games/b.zip", ARCHIVE)->size(), 2u);
    EXPECT_EQ(cache.Listing("/games/b.zip", ARCHIVE)->at(0).name, "disks\\game.adf");
    EXPECT_EQ(cache.Listing("/games/b.zip", ARCHIVE)->at(0).crc32, 0xCBF43926u);

    struct Change {
        const char* name;
        void (*change)(FileStat&);
    };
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
        EXPECT_FALSE(cache.ImageCrc("/games/a.adf", changed));
        EXPECT_EQ(cache.Listing("/games/b.zip", changed), nullptr);
    }
    EXPECT_FALSE(cache.ImageCrc("/games/b.zip", ARCHIVE)) << "an archive is no image";
    EXPECT_EQ(cache.Listing("/games/a.adf", IMAGE), nullptr) << "an image is no archive";
    EXPECT_FALSE(cache.ImageCrc("/games/A.adf", IMAGE)) << "paths are compared exactly";
}

TEST(ScanCacheTest, GivesBackAFoldersListingWhileTheFolderIsUnchanged)
{
    const FileStat folder = FolderStat(4096, 1'200'000'000'000'000'000, 44);
    const std::vector<platform::FolderEntry> entries { { "disk.adf", false, false }, { "sub", true, false },
        { "to-folder", true, true }, { "to-file", false, true } };
    ScanCache written(SCAN_START);
    written.RememberFolder("/games/", folder, entries);
    const ScanCache cache = Loaded(written.Serialise());

    const std::vector<platform::FolderEntry>* listing = cache.FolderListing("/games/", folder);
    ASSERT_NE(listing, nullptr);
    ASSERT_EQ(listing->size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].name);
        EXPECT_EQ(listing->at(i).name, entries[i].name);
        EXPECT_EQ(listing->at(i).is_folder, entries[i].is_folder);
        EXPECT_EQ(listing->at(i).is_link, entries[i].is_link);
    }
    FileStat changed = folder;
    ++changed.changed_ns;
    EXPECT_EQ(cache.FolderListing("/games/", changed), nullptr);
    EXPECT_EQ(cache.FolderListing("/games/sub/", folder), nullptr);
}

TEST(ScanCacheTest, DamagedTruncatedOrForeignFilesAreIgnored)
{
    const std::string good = WrittenCache();
    ASSERT_TRUE(HoldsBoth(Loaded(good)));

    std::string flipped = good;
    flipped[40] = static_cast<char>(flipped[40] ^ 0x01);
    std::string huge_length = good;
    huge_length[22] = '\x01'; // the first path's length
    std::string unknown_kind = good;
    unknown_kind[19] = '\x09';
    std::string miscounted = good;
    miscounted[good.size() - 8] = '\x03'; // the number of records
    struct Case {
        const char* name;
        std::string bytes;
    };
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
        const ScanCache cache = Loaded(c.bytes);
        EXPECT_FALSE(cache.ImageCrc("/games/a.adf", IMAGE));
        EXPECT_EQ(cache.Listing("/games/b.zip", ARCHIVE), nullptr);
    }
}

TEST(ScanCacheTest, KeepsOnlyWhatThisScanReadOrFoundUnchanged)
{
    ScanCache cache(SCAN_START);
    cache.Load(WrittenCache());
    EXPECT_TRUE(cache.Changed());
    EXPECT_EQ(cache.Serialise(), ScanCache(SCAN_START).Serialise()) << "nothing of the last scan is kept unasked";

    cache.RememberImage("/games/a.adf", IMAGE, 0x12345678u);
    EXPECT_TRUE(cache.Changed()) << "the archive is not there yet";
    cache.RememberListing("/games/b.zip", ARCHIVE, LISTING);
    EXPECT_FALSE(cache.Changed());
    EXPECT_EQ(cache.Serialise(), WrittenCache());

    struct Case {
        const char* name;
        void (*change)(ScanCache&);
    };
    for (const Case& c : {
             Case { "another CRC", [](ScanCache& next) { next.RememberImage("/games/a.adf", IMAGE, 1u); } },
             Case {
                 "another status", [](ScanCache& next) { next.RememberImage("/games/a.adf", ARCHIVE, 0x12345678u); } },
             Case { "another listing",
                 [](ScanCache& next) { next.RememberListing("/games/b.zip", ARCHIVE, { LISTING[0] }); } },
             Case { "one more file", [](ScanCache& next) { next.RememberImage("/games/c.adf", IMAGE, 3u); } },
             Case { "a folder", [](ScanCache& next) { next.RememberFolder("/games/", ARCHIVE, { { "a.adf" } }); } },
         }) {
        SCOPED_TRACE(c.name);
        ScanCache next = cache;
        c.change(next);
        EXPECT_TRUE(next.Changed());
    }

    ScanCache after_damage(SCAN_START);
    after_damage.Load("damaged");
    EXPECT_TRUE(after_damage.Changed()) << "a damaged file is replaced even by an empty cache";
    ScanCache after_none(SCAN_START);
    after_none.Load("");
    EXPECT_FALSE(after_none.Changed());
}

TEST(ScanCacheTest, FilesChangedShortlyBeforeTheScanAreNotRemembered)
{
    // Another change within the same tick of the file system's clock would keep
    // their time, so they are read again next time.
    // The change time counts as well: a file rewritten now with an old
    // modification time.
    FileStat settled = Stat(10, SCAN_START - 2, 9);
    settled.changed_ns = SCAN_START - 1;
    FileStat changed_now = Stat(10, SCAN_START - 2, 11);
    changed_now.changed_ns = SCAN_START;
    ScanCache cache(SCAN_START);
    cache.RememberImage("/games/new.adf", Stat(10, SCAN_START, 7), 1u);
    cache.RememberListing("/games/new.zip", Stat(10, SCAN_START + 5, 8), LISTING);
    cache.RememberImage("/games/old.adf", settled, 2u);
    cache.RememberImage("/games/rewritten.adf", changed_now, 3u);
    cache.RememberFolder("/games/new/", FolderStat(10, SCAN_START + 1, 10), { { "a.adf" } });

    const ScanCache next = Loaded(cache.Serialise());
    EXPECT_FALSE(next.ImageCrc("/games/new.adf", Stat(10, SCAN_START, 7)));
    EXPECT_EQ(next.Listing("/games/new.zip", Stat(10, SCAN_START + 5, 8)), nullptr);
    EXPECT_EQ(next.ImageCrc("/games/old.adf", settled), 2u);
    EXPECT_FALSE(next.ImageCrc("/games/rewritten.adf", changed_now));
    EXPECT_EQ(next.FolderListing("/games/new/", FolderStat(10, SCAN_START + 1, 10)), nullptr);
}

namespace {

/// The real file system, counting the bytes read through it.
class CountedFiles : public platform::linux_desktop::PosixFileSystem {
public:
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
            uint64_t& m_read;
        };
        return std::make_unique<Counted>(PosixFileSystem::OpenRead(path), read);
    }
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

TEST(ScanCacheFileTest, AHugeCacheFileIsIgnoredWithoutBeingReadWhole)
{
    testing_support::TempFolder folder;
    const std::string path = folder.Path() + scanner::SCAN_CACHE_FILE;
    const uint64_t huge = uint64_t { 3 } << 30;
    struct Case {
        const char* name;
        std::string start; ///< the first bytes of a file of 3 GiB, the rest a hole
    };
    for (const Case& c : { Case { "foreign", "a film" }, Case { "behind a cache file's start", WrittenCache() } }) {
        SCOPED_TRACE(c.name);
        testing_support::WriteFile(path, c.start);
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(huge)), 0);
        CountedFiles files;

        const ScanCache cache = scanner::LoadScanCache(files, path, SCAN_START);

        EXPECT_LT(files.read, uint64_t { 1 } << 20);
        EXPECT_FALSE(cache.ImageCrc("/games/a.adf", IMAGE));
        EXPECT_TRUE(cache.Changed()) << "the file is replaced at the end of the scan";
    }

    testing_support::WriteFile(path, WrittenCache());
    CountedFiles files;
    EXPECT_TRUE(HoldsBoth(scanner::LoadScanCache(files, path, SCAN_START))) << "a whole file of the usual size";
}

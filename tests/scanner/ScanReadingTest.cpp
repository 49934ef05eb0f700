// The ways a scan can read the files (on one thread, with workers ahead of the
// matching, through the rescan cache) give the same records, saves, messages and
// gauge steps.

#include "data/CrcText.h"
#include "data/GameEntry.h"
#include "data/IniStore.h"
#include "platform/IoError.h"
#include "platform/linux/LibzipReader.h"
#include "platform/linux/PosixFileSystem.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryServices.h"
#include "platform/memory/MemoryZipReader.h"
#include "scanner/CollectionCommit.h"
#include "scanner/Crc32.h"
#include "scanner/IdentifyDisks.h"
#include "scanner/ScanCache.h"
#include "tests/support/DiskWithCrc.h"
#include "tests/support/RecordingScanProgress.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestForm.h"
#include "tests/support/ZipFixture.h"
#include "window/ScanDriver.h"
#include "window/Shutdown.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <thread>

using testing_support::CrcOf;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;
using testing_support::WriteZip;
using Texts = std::vector<std::string>;

namespace {

// Nanoseconds in one second, used to build these times and to split a time into the seconds and
// nanoseconds that utimensat takes.
constexpr int64_t SECOND_NS = 1'000'000'000;
/// A time well before any scan of a test, for the files' modification times.
constexpr int64_t LONG_AGO_NS = 1'500'000'000 * SECOND_NS;
/// For a cache that remembers the files and folders of the test, whose change
/// times are those of the test's own run and cannot be set back.
constexpr int64_t FAR_FUTURE_NS = 4'000'000'000 * SECOND_NS;

// The CRC of `content` in the text form used in the database lines and file contents built below.
std::string Crc(const std::string& content)
{
    return data::CrcText(CrcOf(content));
}

/// A disk's content: now and then several 64 KiB blocks long.
std::string DiskContent(int game, int disk)
{
    // The text names the game and disk, so each disk has its own CRC. Only the length and fill
    // change for every seventh game.
    std::string content = "game " + std::to_string(game) + " disk " + std::to_string(disk);
    // resize keeps the leading text and pads with the disk's letter. For example, game 7 disk 2
    // becomes 3 * 65536 + 700 = 197308 bytes ending in 'c'. The length grows with the game, so
    // these large disks span several 64 KiB blocks and never share a size.
    if (game % 7 == 0)
        content.resize(3 * 65536 + 100 * static_cast<std::size_t>(game), static_cast<char>('a' + disk));
    return content;
}

void SetModified(const std::string& path, int64_t modified_ns)
{
    // The first entry leaves the access time as it is. The second splits the time into whole
    // seconds and the remainder. For example, LONG_AGO_NS + 5 gives 5 nanoseconds. Flag 0 follows
    // a link to its target.
    const timespec times[2] = { { 0, UTIME_OMIT }, { modified_ns / SECOND_NS, modified_ns % SECOND_NS } };
    // An ASSERT in a void helper returns only from this helper, so the caller's test goes on after
    // a failure here.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

/// The real file system, counting opens and listings and refusing to open chosen files.
class WatchedFiles : public platform::linux_desktop::PosixFileSystem {
public:
    // Notes each folder before listing it. The lock keeps the set sound when the overlapped scans
    // call from worker threads.
    std::vector<platform::FolderEntry> ListFolder(const std::string& folder) override
    {
        {
            const std::lock_guard lock(m_mutex);
            listed.insert(folder);
        }
        return PosixFileSystem::ListFolder(folder);
    }
    // Returns a copy taken under the lock, so the caller may compare it while workers still run.
    std::set<std::string> Listed()
    {
        const std::lock_guard lock(m_mutex);
        return listed;
    }
    // The path is noted before the refusal check. An open that is refused still counts as opened.
    std::unique_ptr<platform::InputFile> OpenRead(const std::string& path) override
    {
        {
            const std::lock_guard lock(m_mutex);
            opened.insert(path);
        }
        // A chosen path fails as an open refused for permission, the way a real unreadable image
        // would.
        if (unopenable.count(path) != 0)
            throw platform::MakeIoError("open", path, EACCES);
        return PosixFileSystem::OpenRead(path);
    }
    std::set<std::string> Opened()
    {
        const std::lock_guard lock(m_mutex);
        return opened;
    }

    // Filled before a scan starts and read without the lock afterwards.
    std::set<std::string> unopenable;

private:
    std::mutex m_mutex;
    std::set<std::string> opened;
    std::set<std::string> listed;
};

/// The zip reader, counting the directories read.
class WatchedZips : public platform::linux_desktop::LibzipReader {
public:
    // Notes the archive before delegating, so damaged archives that fail to read are counted too.
    platform::ZipDirectory ReadDirectoryWith(const std::string& archive_path,
        const std::function<bool(const platform::ZipDirEntry&)>& wanted, std::uint64_t max_bytes,
        const EntryContent& take) override
    {
        {
            const std::lock_guard lock(m_mutex);
            read.insert(archive_path);
        }
        return LibzipReader::ReadDirectoryWith(archive_path, wanted, max_bytes, take);
    }
    std::set<std::string> Read()
    {
        const std::lock_guard lock(m_mutex);
        return read;
    }

private:
    std::mutex m_mutex;
    std::set<std::string> read;
};

/// What one scan did, as the user and the collection file see it.
struct ScanTrace {
    // Each entry holds the gauge's done count, the number of messages, a newline and the whole
    // collection file at that moment. Two traces agree only if every save happened at the same
    // point.
    Texts saves; ///< after each save: the files done, the messages so far and the file's content
    Texts messages;
    // Unlike `error`, a file listed here did not stop the scan.
    Texts unreadable; ///< the reasons of the images skipped
    std::string error;
    bool finished = false;
    std::size_t progress = 0; ///< the files done
    std::size_t max_value = 0; ///< the total

    // The defaulted comparison covers every field, so one EXPECT_EQ checks saves, messages, gauge
    // and outcome together.
    bool operator==(const ScanTrace&) const = default;
};

// Googletest uses this to print a trace when a comparison fails. Only the last save is shown, to
// keep the output short.
void PrintTo(const ScanTrace& trace, std::ostream* out)
{
    *out << trace.saves.size() << " saves, last:\n"
         << (trace.saves.empty() ? "" : trace.saves.back()) << "\nmessages " << trace.messages.size() << ", error \""
         << trace.error << "\", finished " << trace.finished << ", gauge " << trace.progress << "/" << trace.max_value;
}

/// A program folder with a game database, and a scan tree of single- and
/// multi-disk games, loose and zipped, with copies, damaged archives and images
/// that match nothing.
class ScanReadingTest : public ::testing::Test {
protected:
    static constexpr int GAMES = 40;

    ScanReadingTest()
    {
        // No trailing slash here. Scan adds it and the cache tests build paths from it.
        root = trees.Path() + "tree";
        // Sections are keyed by the first letter of the name, so the map writes them in sorted
        // order.
        std::map<char, std::string> sections; // each section once, as the database file has them
        // A top-level image whose name starts with a digit. It goes into the [#] section written
        // below.
        WriteFile(root + "/1943.adf", "1943");
        for (int game = 0; game < GAMES; ++game) {
            const std::string name = std::string(1, static_cast<char>('A' + game % 26)) + "game" + std::to_string(game);
            // Every fifth game (0, 5, 10, ...) has three disks, the rest one.
            const int disks = game % 5 == 0 ? 3 : 1;
            std::string entry;
            // Each disk adds its CRC and a fixed field. Multi-disk games also get the disk count
            // field.
            for (int disk = 1; disk <= disks; ++disk)
                entry += Crc(DiskContent(game, disk)) + "01" + (disks == 1 ? "" : "03");
            sections[name[0]] += name + "=" + entry + "000" + std::to_string(10 + game) + "\r\n";
            for (int disk = 1; disk <= disks; ++disk) {
                const std::string file = name + "-" + std::to_string(disk);
                // Spreads games over four folders with three subfolders each. For example, game 10
                // (Kgame10) lands in /2/sub1.
                const std::string folder = root + "/" + std::to_string(game % 4) + "/sub" + std::to_string(game % 3);
                // A loose image is written unless (game + disk) % 3 is 0, and a zip when the sum
                // is even. So game 2 disk 1 (sum 3) has neither file, while game 4 disk 2 (sum 6)
                // has only the zip.
                if ((game + disk) % 3 != 0)
                    WriteFile(folder + "/" + file + ".adf", DiskContent(game, disk));
                // Each zip has a folder entry and a text file besides the image, so the scan must
                // pick out the image.
                if ((game + disk) % 2 == 0)
                    WriteZip(folder + "/" + file + ".zip",
                        { { "inside/", "" }, { "inside/" + file + ".adf", DiskContent(game, disk) },
                            { "readme.txt", "hello" } });
                // Games 0, 11, 22 and 33 get upper-case copies in one folder, so the same disk is
                // found twice.
                if (game % 11 == 0)
                    WriteFile(root + "/copies/" + file + ".ADF", DiskContent(game, disk));
            }
        }
        // One image with no match, and one empty image.
        WriteFile(root + "/1/unmatched.adf", "nothing");
        WriteFile(root + "/1/empty.adf", "");
        // A zip that is no archive, half of a real archive, and an empty zip. These are the
        // damaged archives whose messages the scans report.
        WriteFile(root + "/2/a-broken.zip", "PK this is no archive");
        // The whole archive is built outside the tree, so it is not scanned itself. Only its cut
        // half is placed in the tree.
        WriteZip(trees.Path() + "whole.zip", { { "Bgame1-1.adf", DiskContent(1, 1) } });
        const std::string whole = ReadFile(trees.Path() + "whole.zip");
        WriteFile(root + "/2/cut.zip", whole.substr(0, whole.size() / 2));
        WriteFile(root + "/3/empty.zip", "");
        std::string database = "[#]\r\n1943=" + Crc("1943") + "0100001\r\n";
        for (const auto& [letter, lines] : sections)
            database += std::string("[") + letter + "]\r\n" + lines;
        WriteFile(app.Path() + "zarvo.dat", database);
        // Every file and folder gets the same old time, so any later edit with another time
        // differs from it. Change times cannot be set, which is why the caches use FAR_FUTURE_NS.
        for (const auto& item : std::filesystem::recursive_directory_iterator(root))
            SetModified(item.path().string(), LONG_AGO_NS);
    }

    /// IdentifyDisks on `root` with fresh lists, saving into a fresh collection.
    ScanTrace Scan(platform::FileSystem& files, platform::ZipReader& zip, const scanner::ScanReading& reading)
    {
        // A fresh output folder, so every scan starts with no collection file.
        TempFolder out;
        Texts box;
        Texts boxzip;
        Texts boxcrc;
        std::string disk_number;
        // The database is read through a separate file system, so its open does not show in the
        // watched counts.
        platform::linux_desktop::PosixFileSystem app_files;
        data::IniStore(app_files, app.Path() + data::GAME_DATABASE_FILE).ListAllLines(boxcrc);
        testing_support::RecordingScanProgress progress;
        // The collection is written through `files`, so it lives in the same file system as the
        // scanned tree.
        data::IniStore collection(files, out.Path() + data::COLLECTION_FILE);
        // Saving at every record, so that the trace shows the file after each one.
        platform::memory::MemoryClock clock;
        // With an interval of zero every record is saved at once, giving one save per record.
        scanner::CollectionCommit commit(collection, clock, std::chrono::milliseconds(0));
        const scanner::DiskRecorder save = commit.Recorder();

        ScanTrace trace;
        try {
            const scanner::Identified identified = scanner::IdentifyDisks(
                files, zip, progress, { box, boxzip, boxcrc, disk_number }, root + "/",
                [&](const std::string& section, const std::string& key, const std::string& location) {
                    // Saves first, then reads the file, so the trace holds the file as it stands
                    // after this record.
                    save(section, key, location);
                    trace.saves.push_back(std::to_string(progress.done) + " " + std::to_string(progress.messages.size())
                        + "\n" + ReadFile(collection.Path()));
                },
                reading);
            // Only an IoError ends up in `error`. Any other exception leaves Scan and fails the
            // test.
            trace.finished = identified.finished;
            trace.unreadable = identified.unreadable;
        } catch (const platform::IoError& error) {
            trace.error = error.what();
        }
        // Gauge and messages are taken after success or failure alike.
        trace.messages = progress.messages;
        trace.progress = progress.done;
        trace.max_value = progress.total;
        return trace;
    }

    TempFolder app;
    TempFolder trees;
    std::string root;
};

} // namespace

// Each case runs every way of reading over the same tree and compares the whole trace with the
// one-thread scan without a cache.
TEST_F(ScanReadingTest, EveryWayOfReadingGivesTheSameSavesMessagesAndSteps)
{
    struct Case {
        const char* name;
        std::string unopenable; ///< an image that exists but cannot be opened
    };
    for (const Case& c :
        { Case { "whole tree", "" }, Case { "an unreadable image", root + "/2/sub1/Kgame10-1.adf" } }) {
        SCOPED_TRACE(c.name);
        WatchedFiles files;
        if (!c.unopenable.empty())
            files.unopenable.insert(c.unopenable);
        WatchedZips zip;

        // The reading settings are: whether to overlap, the cache or null, and optionally the
        // number of workers.
        const ScanTrace sequential = Scan(files, zip, { false, nullptr });
        ASSERT_GT(sequential.saves.size(), 20u);
        // The three messages come from the three damaged archives.
        ASSERT_EQ(sequential.messages.size(), 3u);
        ASSERT_TRUE(sequential.finished);
        // An image that cannot be opened is skipped with a reason, and the scan still finishes.
        ASSERT_EQ(sequential.unreadable.size(), c.unopenable.empty() ? 0u : 1u);

        // The same watched objects serve all scans. Their counts add up across scans, but the
        // traces do not include them.
        EXPECT_EQ(Scan(files, zip, { true, nullptr }), sequential) << "overlapped";
        // Each cache is loaded from the previous one's serialised form, so building, loading and
        // reloading all have to give the same trace.
        scanner::ScanCache first(FAR_FUTURE_NS);
        EXPECT_EQ(Scan(files, zip, { true, &first }), sequential)
            << "overlapped, building the cache of files and folders";
        scanner::ScanCache second(FAR_FUTURE_NS);
        second.Load(first.Serialise());
        EXPECT_EQ(Scan(files, zip, { true, &second }), sequential) << "overlapped, through the cache";
        scanner::ScanCache third(FAR_FUTURE_NS);
        third.Load(second.Serialise());
        EXPECT_EQ(Scan(files, zip, { false, &third }), sequential) << "on one thread, through the cache";
        EXPECT_EQ(Scan(files, zip, { true, nullptr, 1 }), sequential) << "one worker";
        EXPECT_EQ(Scan(files, zip, { true, nullptr, 4 }), sequential) << "four workers";
    }
}

// After one file's time changes, the rescan through the cache must open only that file. The trace
// stays the same because its content is unchanged.
TEST_F(ScanReadingTest, ARescanOpensOnlyWhatChanged)
{
    WatchedFiles files;
    WatchedZips zip;
    scanner::ScanCache first(FAR_FUTURE_NS);
    const ScanTrace first_trace = Scan(files, zip, { true, &first });
    ASSERT_GT(files.Opened().size(), 40u);
    ASSERT_GT(zip.Read().size(), 20u);

    const std::string touched = root + "/3/sub0/Dgame3-1.adf";
    // Five nanoseconds later than before, which is enough for a cache that compares times exactly.
    SetModified(touched, LONG_AGO_NS + 5);
    WatchedFiles rescan_files;
    WatchedZips rescan_zip;
    scanner::ScanCache second(FAR_FUTURE_NS);
    second.Load(first.Serialise());

    EXPECT_EQ(Scan(rescan_files, rescan_zip, { true, &second }), first_trace);
    // The damaged archives are read again, so that their messages come again.
    EXPECT_EQ(rescan_files.Opened(), std::set<std::string> { touched });
    EXPECT_EQ(rescan_zip.Read(),
        (std::set<std::string> { root + "/2/a-broken.zip", root + "/2/cut.zip", root + "/3/empty.zip" }));
}

// Listing counts after a rescan: none when nothing changed, and only the edited or new folders
// after edits.
TEST_F(ScanReadingTest, ARescanListsOnlyTheFoldersThatChanged)
{
    WatchedFiles files;
    WatchedZips zip;
    scanner::ScanCache first(FAR_FUTURE_NS);
    const ScanTrace first_trace = Scan(files, zip, { true, &first });
    ASSERT_GT(files.Listed().size(), 10u);

    scanner::ScanCache second(FAR_FUTURE_NS);
    second.Load(first.Serialise());
    WatchedFiles unchanged_files;
    Scan(unchanged_files, zip, { true, &second });
    EXPECT_EQ(unchanged_files.Listed(), std::set<std::string> {}) << "no folder changed";

    // Past the tick of the file system's clock, so that the edits get new times.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Listed folders carry a trailing slash, so the expected paths do too.
    const std::string added_to = root + "/3/sub2/";
    WriteFile(added_to + "Added.adf", DiskContent(12, 1));
    const std::string removed_from = root + "/copies/";
    ASSERT_EQ(std::remove((removed_from + "Agame0-1.ADF").c_str()), 0);
    const std::string gained_folder = root + "/3/";
    // A new folder changes its parent's listing, and is listed itself as a folder the cache has
    // not seen.
    std::filesystem::create_directory(gained_folder + "new");

    scanner::ScanCache third(FAR_FUTURE_NS);
    third.Load(second.Serialise());
    WatchedFiles edited_files;
    const ScanTrace rescan = Scan(edited_files, zip, { true, &third });
    EXPECT_EQ(edited_files.Listed(),
        (std::set<std::string> { added_to, removed_from, gained_folder, gained_folder + "new/" }));
    WatchedFiles plain_files;
    // A rescan through the cache after edits must match a scan with no cache at all.
    EXPECT_EQ(rescan, Scan(plain_files, zip, { true, nullptr }));
    EXPECT_NE(rescan, first_trace) << "the edits show";
}

// A link first points to a file, then its target becomes a folder that holds a disk. The cache
// must not skip the link because its own folder is unchanged.
TEST_F(ScanReadingTest, ALinkWhoseTargetTurnsIntoAFolderIsFollowedOnTheRescan)
{
    // The link's folder does not change when its target does.
    const std::string target = trees.Path() + "outside";
    WriteFile(target, "no folder yet");
    std::filesystem::create_directories(root + "/linked");
    std::filesystem::create_symlink(target, root + "/linked/link");
    WatchedFiles files;
    WatchedZips zip;
    scanner::ScanCache first(FAR_FUTURE_NS);
    const ScanTrace first_trace = Scan(files, zip, { true, &first });

    std::filesystem::remove(target);
    WriteFile(target + "/Agame1-1.adf", DiskContent(1, 1));
    scanner::ScanCache second(FAR_FUTURE_NS);
    second.Load(first.Serialise());
    const ScanTrace rescan = Scan(files, zip, { true, &second });

    EXPECT_EQ(rescan, Scan(files, zip, { true, nullptr }));
    // The gauge total grows by one: the single image now reached through the link.
    EXPECT_EQ(rescan.max_value, first_trace.max_value + 1) << "the disk behind the link is found";
}

TEST_F(ScanReadingTest, ACollectionEditedBetweenScansGivesWhatAScanWithoutTheCacheGives)
{
    // Two program folders scan the same tree twice, one with the cache file and
    // one without; the tree is edited between the two scans.
    TempFolder cached_app;
    // Both program folders hold the same database, so their collection files can be compared.
    WriteFile(cached_app.Path() + "zarvo.dat", ReadFile(app.Path() + "zarvo.dat"));
    testing_support::TestForm cached(cached_app.Path());
    testing_support::TestForm plain(app.Path());
    platform::linux_desktop::LibzipReader reader;
    // Two folder answers are queued for each form, one for each of the two scans below.
    for (testing_support::TestForm* test : { &cached, &plain }) {
        test->OpenStores();
        test->form.state.game_db->ListAllLines(test->form.state.boxcrc);
        test->form.services.zip = &reader;
        test->dialogs.folder_answers.push_back(root);
        test->dialogs.folder_answers.push_back(root);
    }
    // The first field is the same in both settings. Only the second turns the cache file on, and
    // the third gives the cache's time.
    const window::ScanSettings without_cache { true, false };
    const window::ScanSettings with_cache { true, true, FAR_FUTURE_NS };

    window::Button1Click(cached.form, with_cache);
    window::Button1Click(plain.form, without_cache);
    // Before any edit, the cached scan and the plain scan write identical collections.
    ASSERT_EQ(ReadFile(cached_app.Path() + "zarvo.sav"), ReadFile(app.Path() + "zarvo.sav"));
    ASSERT_TRUE(Exists(cached_app.Path() + scanner::SCAN_CACHE_FILE));
    EXPECT_FALSE(Exists(app.Path() + scanner::SCAN_CACHE_FILE));

    // Replaced by another disk of the same size and time: only the inode tells.
    const std::string replaced = root + "/0/sub1/Egame4-1.adf";
    // Egame4-1.adf becomes disk 1 of game 2. "game 2 disk 1" has as many bytes as "game 4 disk 1",
    // and the time is set back.
    WriteFile(replaced + ".new", DiskContent(2, 1));
    ASSERT_EQ(ReadFile(replaced).size(), ReadFile(replaced + ".new").size());
    ASSERT_EQ(std::rename((replaced + ".new").c_str(), replaced.c_str()), 0);
    SetModified(replaced, LONG_AGO_NS);
    // Renamed: the old path is still in the found list, now missing.
    const std::string renamed = root + "/2/sub0/Renamed.adf";
    // Ggame6 should now be found at the new name.
    ASSERT_EQ(std::rename((root + "/2/sub0/Ggame6-1.adf").c_str(), renamed.c_str()), 0);
    // Rewritten in place with another disk of the same size: only the time tells.
    const std::string rewritten = root + "/0/sub0/Mgame12-1.adf";
    // Game 26 maps to letter A (Agame26). Its text has the same length as game 12's, so only the
    // time, set one nanosecond later, differs.
    WriteFile(rewritten, DiskContent(26, 1));
    ASSERT_EQ(ReadFile(rewritten).size(), DiskContent(12, 1).size());
    SetModified(rewritten, LONG_AGO_NS + 1);
    // Touched: the same content with a new time.
    SetModified(root + "/2/sub0/Sgame18-1.adf", LONG_AGO_NS + 2);
    // Truncated, its time set back.
    const std::string truncated = root + "/2/sub1/Kgame10-1.adf";
    // Cutting the three-disk Kgame10's first disk to 5 bytes with the time restored leaves only
    // the size to tell.
    std::filesystem::resize_file(truncated, 5);
    SetModified(truncated, LONG_AGO_NS);
    // A zipped disk swapped for another of the same size, the time set back.
    const std::string archive = root + "/1/sub2/Fgame5-1.zip";
    // The new archive holds game 8's first disk (Igame8). Its text has the same length as game
    // 5's, and the time is set back.
    WriteZip(archive, { { "inside/Fgame5-1.adf", DiskContent(8, 1) } });
    SetModified(archive, LONG_AGO_NS);

    window::Button1Click(cached.form, with_cache);
    window::Button1Click(plain.form, without_cache);

    const std::string edited = ReadFile(app.Path() + "zarvo.sav");
    EXPECT_EQ(ReadFile(cached_app.Path() + "zarvo.sav"), edited);
    // The cached scan must also match in messages and final gauge, not just in the file.
    EXPECT_EQ(cached.dialogs.messages, plain.dialogs.messages);
    EXPECT_EQ(cached.gauge4.Progress(), plain.gauge4.Progress());
    // The zipped disk's expected location is the entry's name without its folder, a '*', then the
    // archive path.
    for (const std::string& line : {
             "Cgame2=" + replaced,
             "Ggame6=" + renamed,
             "Agame26=" + rewritten,
             "Sgame18=" + root + "/2/sub0/Sgame18-1.adf",
             "Igame8=Fgame5-1.adf*" + archive,
         })
        EXPECT_NE(edited.find(line + "\r\n"), std::string::npos) << line;
    // The expected keys for the three-disk games carry the disk number after the name, as in
    // Kgame101 and Fgame51.
    for (const char* gone : { "Egame4=", "Mgame12=", "Kgame101=", "Fgame51=" })
        EXPECT_EQ(edited.find(gone), std::string::npos) << gone;
}

TEST_F(ScanReadingTest, ADamagedCacheFileIsRebuiltWithoutAWord)
{
    testing_support::TestForm test(app.Path());
    test.OpenStores();
    test.form.state.game_db->ListAllLines(test.form.state.boxcrc);
    platform::linux_desktop::LibzipReader reader;
    test.form.services.zip = &reader;
    const std::string cache_path = app.Path() + scanner::SCAN_CACHE_FILE;
    // A header line followed by text that is not a cache.
    WriteFile(cache_path, "ZarVO scan cache 1\n damaged beyond repair");
    test.dialogs.folder_answers.push_back(root);

    window::Button1Click(test.form, { true, true, FAR_FUTURE_NS });

    // Four messages: the warning about the damaged cache and one per damaged archive. There are no
    // errors.
    EXPECT_EQ(test.dialogs.messages.size(), 4u) << "the warning and the three damaged archives";
    EXPECT_TRUE(test.dialogs.errors.empty());
    scanner::ScanCache rebuilt(FAR_FUTURE_NS);
    rebuilt.Load(ReadFile(cache_path));
    platform::linux_desktop::PosixFileSystem files;
    const std::string image = root + "/1943.adf";
    // The reader gives no content, so a CRC can only come from the rebuilt cache.
    EXPECT_EQ(rebuilt.ImageCrc(image, files.Stat(image), [] { return std::nullopt; }), CrcOf("1943"))
        << "taken from the cache without reading";
}

TEST(ScanReadingFolderTest, AFolderThatCouldNotBeListedIsListedAgain)
{
    // A failed listing looks like an empty folder; trusting it would hide the
    // folder's disks until the folder changed.
    TempFolder app;
    WriteFile(app.Path() + "zarvo.dat", "[A]\r\nAtlas=" + Crc("atlas") + "0100001\r\n");
    platform::memory::MemoryFileSystem files;
    files.AddFile("/games/sub/atlas.adf", "atlas");
    // The folder's time stays the same in both passes, so only a record of the failed listing can
    // make the second pass list it again.
    files.SetModified("/games/sub", LONG_AGO_NS);
    platform::memory::MemoryZipReader zip(files);
    Texts boxcrc;
    platform::linux_desktop::PosixFileSystem app_files;
    data::IniStore(app_files, app.Path() + data::GAME_DATABASE_FILE).ListAllLines(boxcrc);
    scanner::ScanCache cache(FAR_FUTURE_NS);
    std::vector<std::size_t> found;
    // The first pass cannot list the folder, the second can. Each pass loads the cache the
    // previous pass left.
    for (const bool listable : { false, true }) {
        if (!listable)
            files.unlistable.insert("/games/sub");
        else
            files.unlistable.clear();
        Texts box;
        Texts boxzip;
        std::string disk_number;
        testing_support::RecordingScanProgress progress;
        scanner::ScanCache next(FAR_FUTURE_NS);
        next.Load(cache.Serialise());
        scanner::IdentifyDisks(
            files, zip, progress, { box, boxzip, boxcrc, disk_number }, "/games/", [](auto&&...) {}, { true, &next });
        found.push_back(box.size());
        // The next pass starts from what this pass learned, including the failed listing.
        cache = std::move(next);
    }
    EXPECT_EQ(found, (std::vector<std::size_t> { 0, 1 }));
}

// FileCrc32 gives 0xFFFFFFFF for a name with no file behind it; a game of that
// CRC must not be recorded with a broken link or a FIFO, but with a real image of it.
TEST(ScanReadingMissingTest, ABrokenLinkOrAFifoNamedLikeAnImageIsNoDisk)
{
    TempFolder app;
    TempFolder tree;
    // The one game in this database has the all-ones CRC.
    WriteFile(app.Path() + "zarvo.dat", "[A]\r\nAll ones=FFFFFFFF0100001\r\n");
    // A link to a missing file and a FIFO, both named like images. Their names sort before the
    // real image's.
    ASSERT_EQ(::symlink((tree.Path() + "gone").c_str(), (tree.Path() + "a-dangling.adf").c_str()), 0);
    ASSERT_EQ(::mkfifo((tree.Path() + "b-pipe.adf").c_str(), 0600), 0);
    platform::linux_desktop::PosixFileSystem files;
    platform::linux_desktop::LibzipReader zip;
    Texts boxcrc;
    data::IniStore(files, app.Path() + data::GAME_DATABASE_FILE).ListAllLines(boxcrc);
    for (const bool with_image : { false, true }) {
        if (with_image)
            WriteFile(tree.Path() + "c-real.adf", testing_support::ForgeCrc("a real image", 0xFFFFFFFFu));
        for (const bool overlapped : { false, true }) {
            SCOPED_TRACE(std::string(with_image ? "with" : "without") + " a real image, "
                + (overlapped ? "overlapped" : "on the window's thread"));
            Texts box;
            Texts boxzip;
            std::string disk_number;
            testing_support::RecordingScanProgress progress;
            Texts recorded;
            const scanner::Identified identified
                = scanner::IdentifyDisks(files, zip, progress, { box, boxzip, boxcrc, disk_number }, tree.Path(),
                    [&](const std::string&, const std::string& key, const std::string& location) {
                        recorded.push_back(key + "=" + location);
                    },
                    { overlapped, nullptr });
            EXPECT_TRUE(identified.finished);
            // The link and the FIFO are neither recorded nor reported as unreadable.
            EXPECT_TRUE(identified.unreadable.empty());
            EXPECT_EQ(recorded, with_image ? Texts { "All ones=" + tree.Path() + "c-real.adf" } : Texts {});
        }
    }
}

TEST(ScanReadingStopTest, ClosingTheWindowWhileTheWorkersReadStopsAndJoinsThem)
{
    TempFolder app;
    WriteFile(app.Path() + "zarvo.dat", "[A]\r\nAtlas=" + Crc("atlas") + "0100001\r\n");
    std::atomic<int> reads { 0 };
    auto files = std::make_unique<platform::memory::MemoryFileSystem>();
    // 200 images of 256 KiB each, so the scan is still reading when the window closes.
    for (int i = 0; i < 200; ++i)
        files->AddFile("/games/" + std::to_string(1000 + i) + ".adf", std::string(4 * 65536, 'x'));
    // Counts every read, so it can tell whether workers go on reading after the scan returns.
    files->on_read = [&reads](const std::string&, std::size_t) { ++reads; };

    // The window closes at the first, third or thirtieth event pump.
    for (const int closing_pump : { 1, 3, 30 }) {
        SCOPED_TRACE(closing_pump);
        testing_support::TestForm test(app.Path());
        test.OpenStores();
        test.form.state.game_db->ListAllLines(test.form.state.boxcrc);
        test.form.services.files = files.get();
        test.dialogs.folder_answers.push_back("/games");
        // Runs at each event pump and closes the window at the chosen count.
        test.events.on_process = [&test, closing_pump] {
            if (test.events.count == closing_pump)
                window::FormClose(test.form);
        };

        window::Button1Click(test.form);

        // No pump after the close means the scan stopped at that pump.
        EXPECT_EQ(test.events.count, closing_pump);
        // The gauge stops short of all 200 files, and the window is back to idle: normal cursor
        // and the button enabled.
        EXPECT_LT(test.gauge4.Progress(), 200);
        EXPECT_FALSE(test.dialogs.busy_cursor);
        EXPECT_TRUE(test.button1.Enabled());
        // After the scan returns, no read may follow within 20 ms.
        const int reads_at_return = reads;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(reads, reads_at_return) << "nothing is read after the scan has returned";
    }
    // Anything a worker touched now would be freed memory.
    files.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// The rescan cache of a large collection takes a noticeable part of a second to
// load; the window must go on processing its events meanwhile. The read of the
// cache file here waits for an event pump, which can only come when the load runs
// on a thread of its own.
TEST(ScanReadingStopTest, TheWindowProcessesItsEventsWhileTheRescanCacheLoads)
{
    TempFolder app;
    WriteFile(app.Path() + "zarvo.dat", "[A]\r\nAtlas=" + Crc("atlas") + "0100001\r\n");
    const std::string cache_path = app.Path() + scanner::SCAN_CACHE_FILE;
    platform::memory::MemoryFileSystem files;
    files.AddFile("/games/atlas.adf", "atlas");
    // A cache file with only a header line, read through the same memory file system.
    files.AddFile(cache_path, "ZarVO scan cache 3\n");
    std::atomic<bool> pumped { false };
    bool waited = false;
    bool pumped_while_loading = false;
    // On the first read of the cache file, waits up to 5 seconds for an event pump. On the
    // window's own thread this wait would end by the deadline with no pump.
    files.on_read = [&](const std::string& path, std::size_t) {
        if (path != cache_path || waited)
            return;
        waited = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pumped && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pumped_while_loading = pumped;
    };
    testing_support::TestForm test(app.Path());
    test.OpenStores();
    test.form.state.game_db->ListAllLines(test.form.state.boxcrc);
    test.form.services.files = &files;
    test.dialogs.folder_answers.push_back("/games");
    // Set from the pump, read on the loading thread, hence atomic.
    test.events.on_process = [&pumped] { pumped = true; };

    window::Button1Click(test.form);

    EXPECT_TRUE(waited);
    EXPECT_TRUE(pumped_while_loading);
    // The one image under /games is scanned. The cache file lies outside /games.
    EXPECT_EQ(test.gauge4.Progress(), 1);
}

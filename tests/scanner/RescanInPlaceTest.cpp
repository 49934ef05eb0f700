// Unpacking a corrected set over an old one rewrites each file in place: the
// path, the inode and the size stay (every DD image is 901,120 bytes), and the
// tools set the entry's time, which TorrentZip archives fix for every entry. A
// rescan through the cache must still read the new disk.

#include "data/CrcText.h"
#include "data/GameEntry.h"
#include "data/IniStore.h"
#include "platform/linux/LibzipReader.h"
#include "platform/linux/PosixFileSystem.h"
#include "platform/memory/MemoryFileSystem.h"
#include "scanner/Crc32.h"
#include "scanner/IdentifyDisks.h"
#include "scanner/ScanCache.h"
#include "tests/support/RecordingScanProgress.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPrograms.h"
#include "tests/support/ZipFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <thread>

using testing_support::CrcOf;
using testing_support::RunProgram;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

constexpr int64_t SECOND_NS = 1'000'000'000;
/// The time the archives give every entry.
constexpr int64_t ENTRY_TIME_NS = 1'500'000'000 * SECOND_NS;
/// A cache that remembers files changed right before the scan, as the files of a test are.
constexpr int64_t FAR_FUTURE_NS = 4'000'000'000 * SECOND_NS;

const std::string ALPHA_DISK(4096, 'a');
const std::string BETA_DISK(4096, 'b');

void SetModified(const std::string& path, int64_t modified_ns)
{
    const timespec times[2] = { { 0, UTIME_OMIT }, { modified_ns / SECOND_NS, modified_ns % SECOND_NS } };
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

struct StatOf {
    explicit StatOf(const std::string& path) { EXPECT_EQ(::stat(path.c_str(), &info), 0) << path; }
    struct stat info { };
};

/// A program folder whose database knows the two disks, and a tree of games.
class RescanInPlaceTest : public ::testing::Test {
protected:
    RescanInPlaceTest()
    {
        WriteFile(app.Path() + "zarvo.dat",
            "[A]\r\nAlpha Game=" + data::CrcText(CrcOf(ALPHA_DISK))
                + "0100001\r\n[B]\r\nBeta Game=" + data::CrcText(CrcOf(BETA_DISK)) + "0100002\r\n");
        // The sources of the tools, each disk as game.adf with the entries' time.
        for (const auto& [name, disk] : { std::pair { "alpha", ALPHA_DISK }, std::pair { "beta", BETA_DISK } }) {
            const std::string folder = sources.Path() + name + "/";
            WriteFile(folder + "game.adf", disk);
            SetModified(folder + "game.adf", ENTRY_TIME_NS);
            EXPECT_EQ(RunProgram({ "sh", "-c", "cd '" + folder + "' && zip -q -X ../" + name + ".zip game.adf" }), 0);
        }
        data::IniStore(posix_files, app.Path() + data::GAME_DATABASE_FILE).ListAllLines(boxcrc);
    }

    /// The games IdentifyDisks records below `root` on `files`, through `cache`.
    std::string Scan(platform::FileSystem& files, const std::string& root, scanner::ScanCache& cache)
    {
        std::vector<std::string> box;
        std::vector<std::string> boxzip;
        std::string disk_number;
        testing_support::RecordingScanProgress progress;
        std::string games;
        scanner::IdentifyDisks(files, zip, progress, { box, boxzip, boxcrc, disk_number }, root,
            [&games](const std::string&, const std::string& key, const std::string&) { games += key + ";"; },
            { true, &cache });
        return games;
    }

    /// Scans `root`, lets `rewrite` put Beta's disk where Alpha's was, and rescans
    /// through the cache the first scan left.
    std::pair<std::string, std::string> ScanRewriteRescan(
        platform::FileSystem& files, const std::string& root, const std::function<void()>& rewrite)
    {
        scanner::ScanCache first(FAR_FUTURE_NS);
        const std::string before = Scan(files, root, first);
        // Past the tick of the file system's clock, which stamps changes coarsely.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        rewrite();
        scanner::ScanCache second(FAR_FUTURE_NS);
        second.Load(first.Serialise());
        return { before, Scan(files, root, second) };
    }

    TempFolder app;
    TempFolder sources;
    TempFolder tree;
    platform::linux_desktop::PosixFileSystem posix_files;
    platform::linux_desktop::LibzipReader zip;
    std::vector<std::string> boxcrc; ///< the lines of the database
};

} // namespace

TEST_F(RescanInPlaceTest, AnImageRewrittenInPlaceWithItsTimeSetBackIsReadAgain)
{
    const std::string image = tree.Path() + "game.adf";
    const std::string alpha = sources.Path() + "alpha/game.adf";
    const std::string beta = sources.Path() + "beta/game.adf";
    struct Case {
        const char* name;
        std::string lay_out; ///< puts Alpha's disk at `image`
        std::string rewrite; ///< puts Beta's disk there
        /// Writes into the old file. The unpackers delete it and write a new one,
        /// which mostly, not always, gets the freed inode back.
        bool keeps_inode;
    };
    const std::string into = " -d '" + tree.Path() + "'";
    const Case cases[] = {
        { "written in place, the time set back", "cp -p '" + alpha + "' '" + image + "'",
            "cat '" + beta + "' > '" + image + "' && touch -m -d @1500000000 '" + image + "'", true },
        { "cp -p", "cp -p '" + alpha + "' '" + image + "'", "cp -p '" + beta + "' '" + image + "'", true },
        { "unzip -o", "unzip -q -o '" + sources.Path() + "alpha.zip'" + into,
            "unzip -q -o '" + sources.Path() + "beta.zip'" + into, false },
        { "7z x -y", "7z x -y -bd '" + sources.Path() + "alpha.zip' -o'" + tree.Path() + "' > /dev/null",
            "7z x -y -bd '" + sources.Path() + "beta.zip' -o'" + tree.Path() + "' > /dev/null", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(image.c_str());
        ASSERT_EQ(RunProgram({ "sh", "-c", c.lay_out }), 0);
        const StatOf old_file(image);
        const auto [before, after] = ScanRewriteRescan(posix_files, tree.Path(), [&] {
            ASSERT_EQ(RunProgram({ "sh", "-c", c.rewrite }), 0);
            // What the cache keyed the file by before stays the same.
            const StatOf new_file(image);
            if (c.keeps_inode) {
                EXPECT_EQ(new_file.info.st_ino, old_file.info.st_ino);
            }
            EXPECT_EQ(new_file.info.st_size, old_file.info.st_size);
            EXPECT_EQ(new_file.info.st_mtim.tv_sec, old_file.info.st_mtim.tv_sec);
            EXPECT_EQ(new_file.info.st_mtim.tv_nsec, old_file.info.st_mtim.tv_nsec);
        });
        EXPECT_EQ(before, "Alpha Game;");
        EXPECT_EQ(after, "Beta Game;");
    }
}

TEST_F(RescanInPlaceTest, AnArchiveCopiedOverWithItsTimeIsReadAgain)
{
    const std::string archive = tree.Path() + "game.zip";
    ASSERT_EQ(RunProgram({ "cp", "-p", sources.Path() + "alpha.zip", archive }), 0);
    SetModified(archive, ENTRY_TIME_NS);
    const auto [before, after] = ScanRewriteRescan(posix_files, tree.Path(), [&] {
        ASSERT_EQ(RunProgram({ "cp", sources.Path() + "beta.zip", archive }), 0);
        SetModified(archive, ENTRY_TIME_NS);
    });
    EXPECT_EQ(before, "Alpha Game;");
    EXPECT_EQ(after, "Beta Game;");
}

TEST_F(RescanInPlaceTest, AnImageDeletedAndUnpackedAgainOnTheSameInodeIsReadAgain)
{
    platform::memory::MemoryFileSystem files;
    files.AddFile("/games/game.adf", ALPHA_DISK);
    files.SetModified("/games/game.adf", ENTRY_TIME_NS);
    const platform::FileStat old_stat = *files.Stat("/games/game.adf");
    const auto [before, after] = ScanRewriteRescan(files, "/games/", [&] {
        files.DeleteFile("/games/game.adf");
        files.AddFile("/games/game.adf", BETA_DISK);
        files.SetModified("/games/game.adf", ENTRY_TIME_NS);
        const platform::FileStat new_stat = *files.Stat("/games/game.adf");
        EXPECT_EQ(new_stat.inode, old_stat.inode);
        EXPECT_EQ(new_stat.size, old_stat.size);
        EXPECT_EQ(new_stat.modified_ns, old_stat.modified_ns);
    });
    EXPECT_EQ(before, "Alpha Game;");
    EXPECT_EQ(after, "Beta Game;");
}

TEST_F(RescanInPlaceTest, AFolderWhoseTimeIsSetBackAfterAChangeIsListedAgain)
{
    const std::string folder = tree.Path() + "games/";
    WriteFile(folder + "old.txt", "");
    SetModified(folder, ENTRY_TIME_NS);
    const StatOf old_folder(folder);
    const auto [before, after] = ScanRewriteRescan(posix_files, tree.Path(), [&] {
        std::remove((folder + "old.txt").c_str());
        WriteFile(folder + "beta.adf", BETA_DISK);
        SetModified(folder, ENTRY_TIME_NS);
        const StatOf new_folder(folder);
        EXPECT_EQ(new_folder.info.st_size, old_folder.info.st_size);
        EXPECT_EQ(new_folder.info.st_mtim.tv_sec, old_folder.info.st_mtim.tv_sec);
    });
    EXPECT_EQ(before, "");
    EXPECT_EQ(after, "Beta Game;");
}

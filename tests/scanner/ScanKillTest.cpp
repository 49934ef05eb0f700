// Kills a scan of a few thousand records with SIGKILL at random moments, 100 times,
// and checks after each kill what a user would find: the collection file absent or
// whole, every line in it right, and no temporary file once the next start ran.
#include "data/CrcText.h"
#include "data/GameEntry.h"
#include "data/IniStore.h"
#include "data/SectionLetter.h"
#include "platform/linux/LibzipReader.h"
#include "platform/linux/PosixFileSystem.h"
#include "scanner/Crc32.h"
#include "scanner/ScanCache.h"
#include "scanner/ScanDriver.h"
#include "startup/StartupSequence.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestForm.h"
#include "tests/support/ZipFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Every record saves the whole file again, so a scan's cost grows with the square
// of its records; the sanitizers' build, several times slower, kills a smaller scan
// to keep its run as short.
#if defined(__SANITIZE_ADDRESS__)
constexpr int GAMES = 500;
#else
constexpr int GAMES = 2000;
#endif
constexpr int KILLS = 100;

/// A program folder whose database knows GAMES single-disk games over the 26
/// letters, and a tree holding one disk image of each.
class KillFixture {
public:
    KillFixture()
    {
        std::map<std::string, std::string> sections;
        for (int i = 0; i < GAMES; ++i) {
            const std::string name = std::string(1, static_cast<char>('A' + i % 26)) + "game" + std::to_string(i);
            const std::string image = Root() + name + ".adf";
            const std::string content = "disk of " + name;
            WriteFile(image, content);
            sections[data::SectionLetter(name)]
                += name + "=" + data::CrcText(testing_support::CrcOf(content)) + "0100001\r\n";
            m_locations[name] = image;
        }
        std::string database;
        for (const auto& [letter, lines] : sections)
            database += "[" + letter + "]\r\n" + lines;
        WriteFile(AppDir() + data::GAME_DATABASE_FILE, database + "[ROMS]\r\nROMS=" + std::to_string(GAMES) + "\r\n");
    }

    KillFixture(const KillFixture&) = delete;
    KillFixture& operator=(const KillFixture&) = delete;

    std::string AppDir() const { return m_folder.Path() + "app/"; }
    std::string Root() const { return m_folder.Path() + "tree/"; }
    std::string CollectionPath() const { return AppDir() + data::COLLECTION_FILE; }

    /// Starts the program's start-up and a scan of the tree in a child process;
    /// the child ends when the scan has saved its last record.
    pid_t StartScan() const
    {
        const pid_t child = ::fork();
        if (child != 0)
            return child;
        int status = 1;
        try {
            testing_support::TestForm test(AppDir());
            platform::linux_desktop::LibzipReader zip;
            test.form.services.zip = &zip;
            app::FormActivate(test.form);
            test.dialogs.folder_answers.push_back(Root());
            scanner::Button1Click(test.form);
            test.form.state.collection->Close();
            status = 0;
        } catch (...) {
        }
        ::_exit(status);
    }

    /// The number of records in the collection file, or -1 when there is none; fails
    /// the test when the file is cut or a line is wrong.
    int CheckCollection() const
    {
        if (!testing_support::Exists(CollectionPath()))
            return -1;
        const std::string content = ReadFile(CollectionPath());
        std::vector<std::string> lines;
        data::IniStore store(m_files, CollectionPath());
        store.ListAllLines(lines);
        // Whole: the file is exactly what its own lines make, each ending in CR LF.
        std::string rebuilt;
        for (const std::string& line : lines)
            rebuilt += line + "\r\n";
        EXPECT_EQ(content, rebuilt) << "a cut or damaged collection file";
        int records = 0;
        std::string section;
        for (const std::string& line : lines) {
            if (line.empty())
                continue;
            if (line.front() == '[') {
                section = line.substr(1, line.size() - 2);
                continue;
            }
            const std::string name = line.substr(0, line.find('='));
            const auto known = m_locations.find(name);
            EXPECT_TRUE(known != m_locations.end() && line == name + "=" + known->second
                && section == data::SectionLetter(name))
                << "a wrong line in [" << section << "]: " << line;
            ++records;
        }
        return records;
    }

    /// The names in the program folder besides the program's own files and folders:
    /// what the atomic replace left behind.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(AppDir())) {
            const std::string name = entry.path().filename().string();
            if (name != data::GAME_DATABASE_FILE && name != data::COLLECTION_FILE && name != scanner::SCAN_CACHE_FILE
                && name != "ziptmp" && name != "pic")
                found.push_back(name);
        }
        return found;
    }

    /// Runs the start-up as the next start of the program would.
    void NextStart() const
    {
        testing_support::TestForm test(AppDir());
        app::FormActivate(test.form);
    }

private:
    // A SIGKILL leaves the page cache whole, so memory serves as well as a disk
    // here, and spares the disk's flush at each rename that would make the test slow.
    mutable platform::linux_desktop::PosixFileSystem m_files;
    testing_support::TempFolder m_folder { std::filesystem::is_directory("/dev/shm") ? "/dev/shm/" : "" };
    std::map<std::string, std::string> m_locations;
};

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6;
}

int WaitFor(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return status;
}

} // namespace

TEST(ScanKillTest, AKilledScanLeavesAWholeCollectionFileOrNoneAndNoTemporaryFile)
{
    KillFixture fixture;

    // One whole scan: all records, and how long a start and a scan take.
    const auto start = std::chrono::steady_clock::now();
    const int status = WaitFor(fixture.StartScan());
    const auto whole_scan = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(fixture.CheckCollection(), GAMES);

    const unsigned seed = std::random_device {}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(whole_scan).count());
    int absent = 0;
    int whole = 0;
    int left_temporaries = 0;
    std::vector<int> partial;
    int kills = 0;
    for (; kills < KILLS && !HasFailure(); ++kills) {
        const pid_t child = fixture.StartScan();
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        WaitFor(child);

        const int records = fixture.CheckCollection();
        if (records < 0)
            ++absent;
        else if (records == GAMES)
            ++whole;
        else
            partial.push_back(records);
        if (!fixture.Leftovers().empty())
            ++left_temporaries;
        fixture.NextStart();
        EXPECT_EQ(fixture.Leftovers(), std::vector<std::string> {}) << "after kill " << kills;
    }
    std::sort(partial.begin(), partial.end());
    std::cout << kills << " kills of a scan of " << GAMES << " records ("
              << std::chrono::duration_cast<std::chrono::milliseconds>(whole_scan).count()
              << " ms unkilled): collection file absent " << absent << ", whole " << whole << ", partial "
              << partial.size();
    if (!partial.empty())
        std::cout << " (" << partial.front() << " to " << partial.back() << " records)";
    rusage children {};
    ::getrusage(RUSAGE_CHILDREN, &children);
    std::cout << "; a temporary file left before the next start " << left_temporaries
              << ", after it 0; processor time of all scans " << std::fixed << std::setprecision(1)
              << Seconds(children.ru_utime) + Seconds(children.ru_stime) << " s\n";
}

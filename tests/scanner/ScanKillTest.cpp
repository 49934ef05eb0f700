// Kills a scan of a few thousand records with SIGKILL at random moments, 100 times,
// and checks after each kill what a user would find: the collection file absent or
// whole, every line in it right, no more records missing than the scan recorded in
// one save interval, and no temporary file once the next start ran. Then kills one
// scan while it goes through many files that match nothing after its last disk.
#include "data/CrcText.h"
#include "data/GameEntry.h"
#include "data/IniStore.h"
#include "data/SectionLetter.h"
#include "platform/linux/LibzipReader.h"
#include "platform/linux/PosixFileSystem.h"
#include "scanner/CollectionCommit.h"
#include "scanner/Crc32.h"
#include "scanner/ScanCache.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestForm.h"
#include "tests/support/ZipFixture.h"
#include "window/ScanDriver.h"
#include "window/StartupSequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

constexpr int GAMES = 2000;
constexpr int KILLS = 100;
// The scan's clock runs this many times as fast as the real one, so that a scan of
// a fraction of a second saves many times within it.
constexpr int CLOCK_SPEED = 100;

/// For each step of the scan's gauge, the moment the scan first read its clock
/// there, in nanoseconds of that clock after the scan's start, plus one; 0 when
/// the scan never read it there. Shared with the scans run in child processes.
class ClockReadings {
public:
    ClockReadings()
        : m_moments(static_cast<std::int64_t*>(
            ::mmap(nullptr, BYTES, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)))
    {
        if (m_moments == MAP_FAILED)
            throw std::runtime_error("cannot map shared memory");
    }
    ~ClockReadings() { ::munmap(m_moments, BYTES); }
    ClockReadings(const ClockReadings&) = delete;
    ClockReadings& operator=(const ClockReadings&) = delete;

    void Clear() { std::fill(m_moments, m_moments + STEPS, 0); }
    void Note(int step, std::chrono::nanoseconds since_start)
    {
        if (step >= 0 && step < STEPS && m_moments[step] == 0)
            m_moments[step] = since_start.count() + 1;
    }
    /// The moment of `step`, or nothing when the scan never got there.
    std::optional<std::chrono::nanoseconds> At(int step) const
    {
        if (m_moments[step] == 0)
            return std::nullopt;
        return std::chrono::nanoseconds(m_moments[step] - 1);
    }

    static constexpr int STEPS = GAMES + 1;

private:
    static constexpr std::size_t BYTES = sizeof(std::int64_t) * STEPS;
    std::int64_t* m_moments;
};

/// The real clock sped up by CLOCK_SPEED, noting in `readings` where the scan's
/// gauge stood at each reading. The collection commit reads it as it records each
/// disk, and while a disk is unsaved also before each step and after each event
/// pump, at the step of the last disk recorded; in this tree each file is one disk
/// found at its own gauge step.
class NotingClock : public platform::Clock {
public:
    NotingClock(const platform::Gauge& gauge, ClockReadings& readings)
        : m_gauge(gauge)
        , m_readings(readings)
    {
    }
    void Sleep(int milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds) / CLOCK_SPEED);
    }
    std::chrono::steady_clock::time_point Now() override
    {
        const auto since_start = (std::chrono::steady_clock::now() - m_start) * CLOCK_SPEED;
        m_readings.Note(m_gauge.Progress(), since_start);
        return m_start + since_start;
    }

private:
    const platform::Gauge& m_gauge;
    ClockReadings& m_readings;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

/// A program folder whose database knows `games` (at most GAMES) single-disk games
/// over the 26 letters, and a tree holding one disk image of each, then `unknown`
/// empty images that match nothing, sorted after them.
class KillFixture {
public:
    explicit KillFixture(int games = GAMES, int unknown = 0)
    {
        for (int i = 0; i < unknown; ++i)
            WriteFile(Root() + "zz unknown " + std::to_string(i) + ".adf", "");
        std::map<std::string, std::string> sections;
        for (int i = 0; i < games; ++i) {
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
        WriteFile(AppDir() + data::GAME_DATABASE_FILE, database + "[ROMS]\r\nROMS=" + std::to_string(games) + "\r\n");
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
            NotingClock clock(test.gauge4, m_readings);
            test.form.services.clock = &clock;
            window::FormActivate(test.form);
            test.dialogs.folder_answers.push_back(Root());
            window::Button1Click(test.form);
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

    /// How many of the disks recorded before a kill the file of `records` lacks
    /// beyond those recorded in one save interval after the first one missing; the
    /// disk whose own save the kill cut is the one allowed.
    int MissingBeyondOneInterval(int records) const
    {
        const auto first_missing = m_readings.At(std::max(records, 0) + 1);
        if (!first_missing)
            return 0;
        int beyond = 0;
        for (int step = std::max(records, 0) + 1; step < ClockReadings::STEPS; ++step) {
            const auto moment = m_readings.At(step);
            if (moment && *moment >= *first_missing + scanner::COLLECTION_SAVE_INTERVAL)
                ++beyond;
        }
        return beyond;
    }

    /// The number of disks recorded before the kill.
    int Recorded() const
    {
        int recorded = 0;
        for (int step = 1; step < ClockReadings::STEPS; ++step)
            recorded = m_readings.At(step) ? step : recorded;
        return recorded;
    }

    void ClearReadings() { m_readings.Clear(); }

    /// Whether the scan has read its clock at gauge step `step`.
    bool Reached(int step) const { return m_readings.At(step).has_value(); }

    /// Runs the start-up as the next start of the program would.
    void NextStart() const
    {
        testing_support::TestForm test(AppDir());
        // A start after the kill: every file the killed scan wrote is older than it.
        test.form.state.started_ns
            = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count();
        window::FormActivate(test.form);
    }

private:
    // A SIGKILL leaves the page cache whole, so memory serves as well as a disk
    // here, and spares the disk's flush at each rename that would make the test slow.
    mutable platform::linux_desktop::PosixFileSystem m_files;
    testing_support::TempFolder m_folder { std::filesystem::is_directory("/dev/shm") ? "/dev/shm/" : "" };
    std::map<std::string, std::string> m_locations;
    mutable ClockReadings m_readings;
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
    int most_missing = 0;
    int kills = 0;
    for (; kills < KILLS && !HasFailure(); ++kills) {
        fixture.ClearReadings();
        const pid_t child = fixture.StartScan();
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        WaitFor(child);

        const int records = fixture.CheckCollection();
        EXPECT_LE(fixture.MissingBeyondOneInterval(records), 1)
            << "after kill " << kills << ": " << records << " records in the file, " << fixture.Recorded()
            << " recorded";
        most_missing = std::max(most_missing, fixture.Recorded() - std::max(records, 0));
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
    std::cout << "; at most " << most_missing << " recorded disks missing after a kill";
    std::cout << "; a temporary file left before the next start " << left_temporaries
              << ", after it 0; processor time of all scans " << std::fixed << std::setprecision(1)
              << Seconds(children.ru_utime) + Seconds(children.ru_stime) << " s\n";
}

TEST(ScanKillTest, AKillWhileOnlyUnknownFilesFollowLosesNoFoundDisk)
{
    // The found disks come first; the files after them match nothing, so no disk
    // is recorded while the scan goes through them.
    constexpr int FOUND = 300;
    KillFixture fixture(FOUND, 20000);
    const pid_t child = fixture.StartScan();
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    bool ended = false;
    while (!fixture.Reached(FOUND) && !ended && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ended = ::waitpid(child, &status, WNOHANG) == child;
    }
    // Many save intervals of the scan's clock after the last disk found.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!ended)
        ended = ::waitpid(child, &status, WNOHANG) == child;
    ::kill(child, SIGKILL);
    if (!ended)
        WaitFor(child);
    ASSERT_FALSE(ended) << "the scan ended before the kill; give it more unknown files";
    EXPECT_EQ(fixture.CheckCollection(), FOUND);
}

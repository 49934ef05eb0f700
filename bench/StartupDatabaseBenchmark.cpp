// How long the program's start-up holds the window, and how much memory it takes,
// with game databases that no import writes: a million sections, a million games
// in one section, a file just over the size the launcher reads, one huge line, and
// the worst files within its limits; side by side with a database of a real
// collection's size. Each start runs in a process of its own, so that its peak
// memory is its own.
//
//   zarvo_startup_db_bench FOLDER [RUNS [ONLY]]
//
// FOLDER receives one program folder per database (about 450 MB in all); RUNS
// (default 3) starts are timed per database and the fastest is shown; ONLY, a
// row's number from 0, runs that database alone (for a profiler).

#include "data/CrcText.h"
#include "data/GameDatabaseLimits.h"
#include "data/GameEntry.h"
#include "tests/support/TestForm.h"
#include "window/StartupSequence.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

/// A database's name and how to write it.
struct Database {
    const char* name;
    std::function<void(std::ofstream&)> write;
};

/// A TOSEC-like game name of about 60 bytes.
std::string GameName(char letter, unsigned number)
{
    return std::string(1, letter) + "ench Castle Quest " + std::to_string(number) + " (1989)(Thalion)[cr CSL]";
}

// The most the launcher reads of a game database; the rows below the first three
// lie within both limits.
constexpr std::uint64_t MAX_BYTES = data::GAME_DATABASE_LIMITS.max_bytes;
constexpr std::size_t MAX_LINES = data::GAME_DATABASE_LIMITS.max_lines;

const std::vector<Database> DATABASES = {
    { "real size: 20,000 games over the 27 letters",
        [](std::ofstream& out) {
            const std::string letters = "#ABCDEFGHIJKLMNOPQRSTUVWXYZ";
            for (const char letter : letters) {
                out << "[" << letter << "]\r\n";
                for (unsigned i = 0; i < 20000 / letters.size(); ++i)
                    out << GameName(letter == '#' ? '1' : letter, i) << "=" << data::CrcText(i * 2654435761u)
                        << "0100005\r\n";
            }
            out << "[ROMS]\r\nROMS=20000\r\n";
        } },
    { "1,000,000 sections of one line",
        [](std::ofstream& out) {
            for (unsigned i = 0; i < 1000000; ++i)
                out << "[S" << i << "]\r\nGame" << i << "=" << data::CrcText(i) << "0100005\r\n";
        } },
    { "1,000,000 games in one section",
        [](std::ofstream& out) {
            out << "[A]\r\n";
            for (unsigned i = 0; i < 1000000; ++i)
                out << GameName('A', i) << "=" << data::CrcText(i * 2654435761u) << "0100005\r\n";
        } },
    { "just over 64 MiB in one section",
        [](std::ofstream& out) {
            out << "[A]\r\n";
            const std::string line = GameName('A', 0) + "=" + data::CrcText(1) + "0100005\r\n";
            for (std::size_t written = 5; written <= MAX_BYTES; written += line.size())
                out << line;
        } },
    { "one line of 60 MiB", [](std::ofstream& out) { out << "[A]\r\nA=" << std::string(60 << 20, '0') << "\r\n"; } },
    { "250,000 sections of one line",
        [](std::ofstream& out) {
            for (unsigned i = 0; i < MAX_LINES / 2; ++i)
                out << "[S" << i << "]\r\nGame" << i << "=" << data::CrcText(i) << "0100005\r\n";
        } },
    { "500,000 sections without a line",
        [](std::ofstream& out) {
            for (unsigned i = 0; i < MAX_LINES; ++i)
                out << "[S" << i << "]\r\n";
        } },
    { "500,000 games of 130 bytes in one section",
        [](std::ofstream& out) {
            out << "[A]\r\n";
            for (unsigned i = 1; i < MAX_LINES; ++i)
                out << GameName('A', i) << std::string(60, 'x') << "=" << data::CrcText(i * 2654435761u)
                    << "0100005\r\n";
        } },
};

/// What one start took.
struct StartCost {
    double wall_seconds = -1;
    double processor_seconds = -1; ///< of the whole process: the start and its threads
    double peak_mib = 0; ///< the peak resident memory of the process that ran it
};

double ProcessorSeconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// One start on `app_dir` in a process of its own; the start's error, if any,
/// goes to standard error.
StartCost TimedStart(const std::string& app_dir)
{
    int channel[2];
    if (::pipe(channel) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        StartCost cost;
        try {
            testing_support::TestForm test(app_dir);
            const auto start = std::chrono::steady_clock::now();
            const double processor_start = ProcessorSeconds();
            try {
                window::FormActivate(test.form);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "    (refused: %.300s)\n", error.what());
            }
            cost.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            cost.processor_seconds = ProcessorSeconds() - processor_start;
        } catch (...) {
        }
        [[maybe_unused]] const auto written = ::write(channel[1], &cost, sizeof cost);
        ::_exit(0);
    }
    ::close(channel[1]);
    StartCost cost;
    [[maybe_unused]] const auto got = ::read(channel[0], &cost, sizeof cost);
    ::close(channel[0]);
    int status = 0;
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    cost.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return cost;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s FOLDER [RUNS [ONLY]]\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const int runs = argc >= 3 ? std::stoi(argv[2]) : 3;
    const int only = argc == 4 ? std::stoi(argv[3]) : -1;
    std::printf("%-45s %9s %10s %12s %10s\n", "game database", "file (MB)", "start (s)", "processor (s)", "peak (MiB)");
    for (int index = 0; index < static_cast<int>(DATABASES.size()); ++index) {
        if (only >= 0 && index != only)
            continue;
        const Database& database = DATABASES[index];
        const std::string app_dir = folder + "db" + std::to_string(index) + "/";
        const std::string path = app_dir + data::GAME_DATABASE_FILE;
        if (!std::filesystem::exists(path)) {
            std::filesystem::create_directories(app_dir);
            std::ofstream out(path, std::ios::binary);
            database.write(out);
        }
        StartCost best;
        for (int run = 0; run < runs; ++run) {
            const StartCost cost = TimedStart(app_dir);
            if (run == 0 || cost.wall_seconds < best.wall_seconds)
                best = cost;
        }
        std::printf("%-45s %9.1f %10.3f %12.3f %10.0f\n", database.name,
            static_cast<double>(std::filesystem::file_size(path)) / 1e6, best.wall_seconds, best.processor_seconds,
            best.peak_mib);
        std::fflush(stdout);
    }
    return 0;
}

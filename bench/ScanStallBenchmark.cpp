// Measures how long the window's thread goes without processing its events
// during "Scan new !" on a large tree: the longest gap between two event pumps,
// from the click to the end of the handler, for a first scan and for a rescan
// through the cache file.
//
//   zarvo_scan_stall_bench <scratch folder> [images] [folders]
//
// The scratch folder gets a program folder and a tree of small images (100,000
// in 20,200 folders by default), nearly none of which the database knows, so
// that the figures show the search, the reading and the cache rather than the
// saving of records.
#include "window/ScanDriver.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestForm.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

/// Lays out `images` images spread over `folders` folders, ten below each of
/// folders / 10 folders.
void MakeTree(const std::string& root, int images, int folders)
{
    const int parents = std::max(folders / 10, 1);
    for (int i = 0; i < images; ++i) {
        const int folder = i % folders;
        const std::string path = root + "/p" + std::to_string(folder % parents) + "/f" + std::to_string(folder)
            + "/disk" + std::to_string(i) + ".adf";
        if (i < folders)
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        testing_support::WriteFile(path, "disk " + std::to_string(i));
    }
}

struct Stall {
    double longest = 0; ///< seconds
    double longest_from = 0; ///< seconds from the click to the start of the longest gap
    double total = 0; ///< seconds of the whole handler
    int pumps = 0;
};

/// Counts the gap from `last` to `now` into `stall`, then moves `last` on.
void Gap(Stall& stall, Clock::time_point start, Clock::time_point& last, Clock::time_point now)
{
    if (Seconds(now - last) > stall.longest) {
        stall.longest = Seconds(now - last);
        stall.longest_from = Seconds(last - start);
    }
    last = now;
}

/// Runs Button1Click on `root` with the program folder `app`, timing the gaps
/// between the event pumps.
Stall TimedScan(const std::string& app, const std::string& root, const window::ScanSettings& settings)
{
    testing_support::TestForm test(app);
    test.OpenStores();
    test.form.state.game_db->ListAllLines(test.form.state.boxcrc);
    test.dialogs.folder_answers.push_back(root);
    Stall stall;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    test.events.on_process = [&] {
        Gap(stall, start, last, Clock::now());
        ++stall.pumps;
    };
    window::Button1Click(test.form, settings);
    const Clock::time_point end = Clock::now();
    Gap(stall, start, last, end);
    stall.total = Seconds(end - start);
    return stall;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <scratch folder> [images] [folders]\n", argv[0]);
        return 2;
    }
    const int images = argc > 2 ? std::atoi(argv[2]) : 100'000;
    const int folders = argc > 3 ? std::atoi(argv[3]) : 20'200;
    const testing_support::TempFolder scratch(std::string(argv[1]) + "/");
    const std::string app = scratch.Path() + "app/";
    const std::string root = scratch.Path() + "tree";
    testing_support::WriteFile(app + "zarvo.dat", "[#]\r\n1943=CBF439260100001\r\n");
    MakeTree(root, images, folders);

    // Every file counts as settled, as in a collection unpacked some time ago.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const window::ScanSettings settings { true, true,
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() };
    std::printf("%d images in %d folders\n", images, folders);
    for (const char* scan : { "first scan", "rescan through the cache" }) {
        const Stall stall = TimedScan(app, root, settings);
        std::printf("%-26s longest gap between event pumps %.3f s, from %.2f s of %.2f s, %d pumps\n", scan,
            stall.longest, stall.longest_from, stall.total, stall.pumps);
    }
    return 0;
}

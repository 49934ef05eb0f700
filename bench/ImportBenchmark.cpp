// Measures the import of the TOSEC DAT into a new game database, side by side
// with pugixml's bare parse of the same bytes: the floor that an import through
// the XML library cannot beat. Both start from the file's bytes in memory.
//
//   zarvo_import_bench [DAT file] [repetitions]

#include "dat/ImportDats.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <time.h>
#include <vector>

namespace {

double ThreadSeconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// The processor time `work` takes on this thread: on a busy machine the wall clock
/// also counts the time the thread waits for a processor, the more the longer it runs.
double Seconds(const std::function<void()>& work)
{
    const double start = ThreadSeconds();
    work();
    return ThreadSeconds() - start;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1]
                                      : ZARVO_TOSEC_DIR
        "/Commodore Amiga - Games - Public Domain - [ADF] (TOSEC-v2025-01-28).dat";
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    try {
        const std::string bytes = ReadBytes(path);
        std::size_t written = 0;
        double parse = 1e9;
        double import_time = 1e9;
        // Taken in turns, so that both see the same load of the machine; the fastest
        // run of each is the one least disturbed by the rest of the machine.
        for (int i = 0; i < repetitions; ++i) {
            parse = std::min(parse, Seconds([&] {
                pugi::xml_document document;
                if (!document.load_buffer(bytes.data(), bytes.size()))
                    throw std::runtime_error("cannot parse " + path);
            }));
            import_time = std::min(import_time, Seconds([&] {
                written = dat::ImportDats({ { path, bytes } }, {}, {}).database.size();
            }));
        }
        std::printf("DAT: %s (%zu bytes), processor time, best of %d runs\n", path.c_str(), bytes.size(), repetitions);
        std::printf("%-40s %10.2f ms\n", "pugixml bare parse", parse * 1000);
        std::printf("%-40s %10.2f ms   (database of %zu bytes)\n", "import into a new game database",
            import_time * 1000, written);
        std::printf("%-40s %10.2f x    (target: at most 2 x)\n", "import / bare parse", import_time / parse);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zarvo_import_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}

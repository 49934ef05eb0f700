// Measures the DAT import against absolute budgets: every DAT in tests/fixtures/
// imported into a new game database, and DATs of 100,000 entries that repeat one
// CRC, one name or one whole entry, which must take about as long as as many
// entries that all differ. The times are the whole import from the files' bytes in
// memory to the text of the new database.
//
//   zarvo_import_bench [repetitions]

#include "dat/ImportDats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double FIXTURES_BUDGET_SECONDS = 0.5;
constexpr int REPEATED_ENTRIES = 100'000;

/// The fastest of `repetitions` runs of `work`, wall clock: the one least disturbed by the rest of the machine.
double BestSeconds(int repetitions, const std::function<void()>& work)
{
    double best = 1e9;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A DAT of `count` entries of one disk; `name` and `crc` give each entry's texts.
std::string GeneratedDat(
    int count, const std::function<std::string(int)>& name, const std::function<std::string(int)>& crc)
{
    std::string dat = "<?xml version=\"1.0\"?>\n<datafile><header><name>Bench</name></header>\n";
    for (int i = 0; i < count; ++i)
        dat += "<game name=\"" + name(i) + "\"><rom name=\"a.adf\" size=\"901120\" crc=\"" + crc(i) + "\"/></game>\n";
    return dat + "</datafile>\n";
}

std::string Hex(int i)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(i) * 2654435761u);
    return text;
}

double ImportSeconds(int repetitions, const std::vector<dat::DatInput>& dats)
{
    return BestSeconds(repetitions, [&] { dat::ImportDats(dats, {}, {}); });
}

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    try {
        std::vector<std::string> contents;
        std::vector<dat::DatInput> fixtures;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(ZARVO_FIXTURES_DIR)) {
            if (entry.is_regular_file() && entry.path().extension() == ".dat")
                contents.push_back(ReadBytes(entry.path()));
        }
        std::size_t bytes = 0;
        for (const std::string& content : contents) {
            fixtures.push_back({ "fixture.dat", content });
            bytes += content.size();
        }
        std::printf("Wall clock, best of %d runs\n", repetitions);
        const double all = ImportSeconds(repetitions, fixtures);
        std::printf("%-52s %8.3f s   (budget: under %.1f s)\n",
            ("all " + std::to_string(fixtures.size()) + " DATs of tests/fixtures (" + std::to_string(bytes / 1024)
                + " KiB)")
                .c_str(),
            all, FIXTURES_BUDGET_SECONDS);

        const auto row = [&](const char* what, const std::string& dat) {
            const double seconds = ImportSeconds(repetitions, { { "bench.dat", dat } });
            std::printf("%-52s %8.3f s\n", what, seconds);
            return seconds;
        };
        const auto index = [](int i) { return std::to_string(i); };
        const double differ = row("100,000 entries, all different",
            GeneratedDat(
                REPEATED_ENTRIES, [&](int i) { return "Game " + index(i); }, Hex));
        const double one_crc = row("100,000 entries sharing one CRC",
            GeneratedDat(
                REPEATED_ENTRIES, [&](int i) { return "Game " + index(i); }, [](int) { return Hex(1); }));
        const double one_name = row("100,000 entries sharing one name",
            GeneratedDat(
                REPEATED_ENTRIES, [](int) { return "Game"; }, Hex));
        const double identical = row("100,000 identical entries",
            GeneratedDat(
                REPEATED_ENTRIES, [](int) { return "Game"; }, [](int) { return Hex(1); }));
        std::printf("%-52s %8.2f x   (linear: a small factor, not thousands)\n", "slowest repeated / all different",
            std::max({ one_crc, one_name, identical }) / differ);
        return all < FIXTURES_BUDGET_SECONDS ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zarvo_import_bench: %s\n", error.what());
        return 1;
    }
}

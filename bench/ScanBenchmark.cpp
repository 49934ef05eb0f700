// Measures the scan on the corpus that zarvo_bench_corpus builds, through the
// code the window runs (on in-memory controls), side by side with the floors
// that no scan can beat and with the literal algorithm.
//
//   zarvo_scan_bench <corpus folder> [repetitions]

#include "data/CrcText.h"
#include "data/GameEntry.h"
#include "data/IniStore.h"
#include "platform/linux/LibzipReader.h"
#include "platform/linux/PinLocalTimeZone.h"
#include "platform/linux/SteadyClock.h"
#include "scanner/CachedListings.h"
#include "scanner/Crc32.h"
#include "scanner/CrcIndex.h"
#include "scanner/FileCrc32.h"
#include "scanner/FindFiles.h"
#include "scanner/IdentifyDisks.h"
#include "scanner/MatchDiskCrc.h"
#include "scanner/ScanCache.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestForm.h"
#include "text/ArchiveEntryName.h"
#include "window/FormScanProgress.h"
#include "window/ScanDriver.h"
#include "window/StartupSequence.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// Wall time of one call of `work`, in seconds, on the steady clock, so a change of the system
// clock during the run cannot bend the figure; a run of a second and a half returns 1.5.
double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest run is the one least disturbed by the rest of the machine.
double Best(const std::vector<double>& values)
{
    // Requires a non-empty vector, since the minimum of an empty range cannot be read; main keeps
    // every vector it passes here filled by at least one run, because the repetition count is at
    // least 1 and the cold vectors are read only when the cold runs happened.
    return *std::min_element(values.begin(), values.end());
}

// Adds O_CLOEXEC so the descriptor is not inherited by any program started later; the 0644 mode
// only matters with O_CREAT, which the read-only callers here never pass. A failed open throws, so
// callers never hold a negative descriptor.
int OpenOrThrow(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    return fd;
}

/// What no scan can beat: every loose image read whole in 64 KiB blocks, and the
/// last 64 KiB of every archive, where its central directory lies.
void ReadFloor(const std::vector<std::string>& images, const std::vector<std::string>& archives)
{
    std::vector<char> block(scanner::CRC_BLOCK_SIZE);
    for (const std::string& path : images) {
        // Each image is read to its end: the loop stops when read returns 0 at the end or a
        // negative value on error.
        const int fd = OpenOrThrow(path, O_RDONLY);
        while (::read(fd, block.data(), block.size()) > 0) { }
        ::close(fd);
    }
    for (const std::string& path : archives) {
        const int fd = OpenOrThrow(path, O_RDONLY);
        struct stat info { };
        ::fstat(fd, &info);
        // The tail is the smaller of the file's size and the block: with a 65,536-byte block, a
        // 30,000-byte archive is read whole from offset 0, and a 1,000,000-byte one from offset
        // 934,464.
        const off_t tail = std::min<off_t>(info.st_size, static_cast<off_t>(block.size()));
        // Unlike the image loop, a short read of an archive's tail throws.
        if (::pread(fd, block.data(), static_cast<std::size_t>(tail), info.st_size - tail) != tail)
            throw std::runtime_error("cannot read " + path);
        ::close(fd);
    }
}

/// Empties the page cache (and the cached folders and file status) as the
/// system's root may; false when that is not allowed.
bool DropPageCache()
{
    ::sync();
    // sync runs first so that dirty pages are written out and can be dropped too; writing "3" to
    // this Linux control frees the page cache and the cached folder entries and inodes. Without
    // root the open fails and the caller learns that cold runs are impossible.
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool dropped = ::write(fd, "3", 1) == 1;
    ::close(fd);
    return dropped;
}

/// The bytes this process has handed to write calls so far.
std::uint64_t BytesWritten()
{
    // Each line of /proc/self/io is a name and a number, read here in pairs; wchar counts bytes
    // passed to write calls whether or not they reached the disk. Throws when no wchar line is
    // found.
    std::ifstream io("/proc/self/io");
    std::string field;
    std::uint64_t value = 0;
    while (io >> field >> value) {
        if (field == "wchar:")
            return value;
    }
    throw std::runtime_error("cannot read /proc/self/io");
}

double ProcessorSeconds(const std::function<void()>& work)
{
    // CLOCK_PROCESS_CPUTIME_ID counts the processor time of every thread of the process, so a
    // multi-threaded start-up adds up its threads rather than its wall time.
    timespec start {}, end {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    work();
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    // The nanosecond difference may be negative: from 2 s 100,000,000 ns to 3 s 50,000,000 ns
    // gives 1 + (-0.05) = 0.95 s.
    return static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
}

/// The processor time of the program's start-up, lists filled and prepared, on the
/// program folder `app_dir` (in-memory controls).
double StartupSeconds(const std::string& app_dir)
{
    // The TestForm is built outside the measured lambda, so only FormActivate's work is counted,
    // not the construction of the in-memory form.
    testing_support::TestForm test(app_dir);
    return ProcessorSeconds([&] { window::FormActivate(test.form); });
}

/// FileCrc32 as first written: one table lookup per byte.
uint32_t LiteralFileCrc32(const std::string& path, platform::FileSystem& files, platform::EventPump& events)
{
    // A path that is not a file yields 0xFFFFFFFF, and nothing is read.
    if (!files.IsFile(path))
        return 0xFFFFFFFFu;
    const std::unique_ptr<platform::InputFile> file = files.OpenRead(path);
    std::vector<unsigned char> block(scanner::CRC_BLOCK_SIZE);
    uint32_t crc = 0xFFFFFFFFu;
    // Events are pumped in two batches around each block's table CRC, including the final empty
    // read, which adds nothing to the CRC before the inverted value is returned.
    for (;;) {
        const std::size_t got = file->Read(block.data(), block.size());
        for (int i = 0; i < scanner::EVENT_PUMPS_PER_HALF_BLOCK; ++i)
            events.ProcessEvents();
        crc = scanner::UpdateCrc32ByTable(crc, block.data(), got);
        for (int i = 0; i < scanner::EVENT_PUMPS_PER_HALF_BLOCK; ++i)
            events.ProcessEvents();
        if (got == 0)
            return ~crc;
    }
}

// Drives the scan code on an in-memory form over the corpus's "tree", with the real zip reader and
// clock put in its services. The members are initialised in declaration order, so m_root and m_app
// are ready before m_test is built from m_app.
class ScanBench {
public:
    explicit ScanBench(const std::string& corpus)
        : m_root(corpus + "/tree")
        , m_app(corpus + "/app/")
        , m_test(m_app)
    {
        // The stores are opened and every database line is listed into boxcrc before any
        // identification, since all matching here reads boxcrc or an index built from it.
        m_test.OpenStores();
        m_test.form.state.game_db->ListAllLines(m_test.form.state.boxcrc);
        // The zip service is pointed at the real libzip reader so archive directories come from
        // the files on disk.
        m_test.form.services.zip = &m_reader;
        // The collection is saved by the real clock, as in the window.
        m_test.form.services.clock = &m_clock;
    }

    std::size_t DatabaseLines() const { return m_test.form.state.boxcrc.size(); }
    // Images and Archives are references into the form's lists, valid only until the next method
    // clears them; main copies them for that reason.
    const std::vector<std::string>& Images() const { return m_test.form.state.box; }
    const std::vector<std::string>& Archives() const { return m_test.form.state.boxzip; }

    /// Search, image CRCs, archive directories and matching, the records kept in
    /// a store that is never saved. Returns the number of records.
    std::size_t Identify(const scanner::ScanReading& reading = {})
    {
        ForgetFoundFiles();
        std::size_t records = 0;
        // Records go to a store in the program folder that is reloaded from its file at the end,
        // so they are counted but never saved.
        data::IniStore unsaved(*m_test.form.services.files, m_app + "unsaved.sav");
        // The progress the window's scan reports through, on the in-memory controls.
        window::FormScanProgress progress(m_test.form);
        // The recorder lambda writes each record to the unsaved store and counts it; the reading
        // decides how images are read and which cache, if any, is used.
        scanner::IdentifyDisks(
            *m_test.form.services.files, m_reader, progress, window::FormScanLists(m_test.form.state), m_root + "/",
            [&](const std::string& section, const std::string& key, const std::string& location) {
                unsaved.WriteValue(section, key, location);
                ++records;
            },
            reading);
        unsaved.Reload(unsaved.Path()); // drops the records, so that nothing is saved
        return records;
    }

    /// Identify() through the rescan cache file as the scan uses it: loaded
    /// before, saved after (unless unchanged). Returns the number of records.
    std::size_t IdentifyWithCacheFile()
    {
        // Uses bench.cache, not the window's scan cache file, so these identification runs and the
        // whole-scan runs never share a cache.
        scanner::ScanCache cache = scanner::LoadScanCache(*m_test.form.services.files, CachePath());
        const std::size_t records = Identify({ true, &cache });
        // Saves the cache back to the same path after identification, so the next call of this
        // method finds it as a rescan does.
        scanner::SaveScanCache(*m_test.form.services.files, cache, CachePath());
        return records;
    }

    /// IdentifyWithCacheFile() without a cache file, as a first scan.
    std::size_t IdentifyFirstTime()
    {
        ::unlink(CachePath().c_str());
        // Deleting the cache file first makes every image be read and the cache be written anew.
        return IdentifyWithCacheFile();
    }

    /// The same work as first written: table CRC and a pass over every database line
    /// per disk, every image file read whole.
    std::size_t IdentifyLiterally()
    {
        // The lists are emptied and refilled directly from the file system, with no cached
        // listings.
        ForgetFoundFiles();
        window::Form& form = m_test.form;
        std::size_t records = 0;
        data::IniStore unsaved(*m_test.form.services.files, m_app + "unsaved.sav");
        const scanner::DiskRecorder record
            = [&](const std::string& section, const std::string& key, const std::string& location) {
                  unsaved.WriteValue(section, key, location);
                  ++records;
              };
        scanner::FindImageFiles(*form.services.files, m_root + "/", form.state.box);
        scanner::FindZipFiles(*form.services.files, m_root + "/*.zip", form.state.boxzip);
        // The gauge's maximum is the count of images plus archives, and each file below advances
        // it by one.
        m_test.gauge4.SetMaxValue(static_cast<int>(Images().size() + Archives().size()));
        for (const std::string& path : Images()) {
            const uint32_t crc = LiteralFileCrc32(path, *form.services.files, *form.services.events);
            m_test.gauge4.SetProgress(m_test.gauge4.Progress() + 1);
            // The match walks the vector of database lines, not the CRC index used in RescanParts.
            scanner::MatchDiskCrc(form.state.boxcrc, data::CrcText(crc), path, form.state.disk_number, record);
        }
        for (const std::string& archive : Archives()) {
            const platform::ZipDirectory directory = m_reader.ReadDirectory(archive);
            m_test.gauge4.SetProgress(m_test.gauge4.Progress() + 1);
            // Each archive entry's location is its bare name, a '*', then the archive path, the
            // same name*path form the owned collection's lines use.
            for (const platform::ZipDirEntry& entry : directory.entries)
                scanner::MatchDiskCrc(form.state.boxcrc, data::CrcText(entry.crc32),
                    text::BareEntryName(entry.name) + "*" + archive, form.state.disk_number, record);
        }
        unsaved.Reload(unsaved.Path());
        return records;
    }

    /// "Scan new !" on `folder` below the tree ("" for the whole tree) from the
    /// folder choice to the refilled lists, saves included: reading every file as
    /// a first scan does, or through the rescan cache file when `cached`.
    void ScanWhole(const std::string& folder = "", bool cached = false)
    {
        ForgetFoundFiles();
        // The queued answer makes the folder dialog return the tree, or a part of it: "/c/tree"
        // and "/part0" give "/c/tree/part0".
        m_test.dialogs.folder_answers.push_back(m_root + folder);
        window::Button1Click(m_test.form, { true, cached });
        // A scan must show exactly one message, its warning; messages were cleared beforehand, so
        // any other message throws.
        if (m_test.dialogs.messages.size() != 1)
            throw std::runtime_error("the scan showed a message besides its warning");
    }

    /// The parts of a rescan of the unchanged corpus, each timed alone on one
    /// thread, in the order the rescan runs them.
    std::vector<std::pair<const char*, double>> RescanParts()
    {
        platform::FileSystem& files = *m_test.form.services.files;
        std::vector<std::string> box, boxzip;
        std::vector<std::pair<const char*, double>> parts;
        // A placeholder cache, replaced by the one loaded in the first timed step.
        scanner::ScanCache cache(0);
        parts.emplace_back(
            "loading the cache file", Seconds([&] { cache = scanner::LoadScanCache(files, CachePath()); }));
        parts.emplace_back("search, images and archives", Seconds([&] {
            // The search reads folder listings through the loaded cache rather than the file
            // system.
            scanner::CachedListings listings(files, &cache);
            scanner::FindImageFiles(listings, m_root + "/", box);
            scanner::FindZipFiles(listings, m_root + "/*.zip", boxzip);
        }));
        std::vector<uint32_t> crcs;
        std::vector<platform::ZipDirEntry> entries;
        parts.emplace_back("status and cache look-up, loose images", Seconds([&] {
            for (const std::string& path : box)
                crcs.push_back(scanner::CachedImageCrcs(path, files, &cache, nullptr, [] { return true; })->crc);
        }));
        parts.emplace_back("status and cache look-up, archives", Seconds([&] {
            for (const std::string& path : boxzip)
                entries.push_back(scanner::CachedArchiveDirectory(path, files, m_reader, &cache).entries.front());
        }));
        std::unique_ptr<scanner::CrcIndex> index;
        // The index is built from the database lines alone and timed apart from the matching that
        // uses it.
        parts.emplace_back(
            "CRC index", Seconds([&] { index = std::make_unique<scanner::CrcIndex>(m_test.form.state.boxcrc); }));
        parts.emplace_back("matching and recording (unsaved)", Seconds([&] {
            data::IniStore unsaved(*m_test.form.services.files, m_app + "unsaved.sav");
            std::string disk_number;
            const scanner::DiskRecorder record
                = [&](const std::string& section, const std::string& key, const std::string& location) {
                      unsaved.WriteValue(section, key, location);
                  };
            for (std::size_t i = 0; i < box.size(); ++i)
                scanner::MatchDiskCrc(*index, data::CrcText(crcs[i]), box[i], disk_number, record);
            for (std::size_t i = 0; i < boxzip.size(); ++i)
                scanner::MatchDiskCrc(*index, data::CrcText(entries[i].crc32),
                    text::BareEntryName(entries[i].name) + "*" + boxzip[i], disk_number, record);
            unsaved.Reload(unsaved.Path());
        }));
        // A rescan of an unchanged corpus must leave the cache as it was; otherwise the timings
        // would not be those of a pure rescan, so it throws.
        if (cache.Changed())
            throw std::runtime_error("the rescan changed the cache");
        return parts;
    }

    std::string CollectionPath() const { return m_app + data::COLLECTION_FILE; }
    std::string CachePath() const { return m_app + "bench.cache"; }
    // The window's own scan cache, deleted in main before the cached whole scans so the first of
    // them writes it anew.
    std::string ScanCachePath() const { return m_app + scanner::SCAN_CACHE_FILE; }

private:
    void ForgetFoundFiles()
    {
        m_test.form.state.box.clear();
        m_test.form.state.boxzip.clear();
        // Clearing the messages lets ScanWhole count only the messages of its own scan.
        m_test.dialogs.messages.clear();
    }

    std::string m_root;
    std::string m_app;
    testing_support::TestForm m_test;
    platform::linux_desktop::LibzipReader m_reader;
    platform::linux_desktop::SteadyClock m_clock;
};

void PrintRow(const char* what, double seconds)
{
    // The label is left-aligned in 46 columns and the seconds take 8 columns with 3 decimals, so
    // rows line up.
    std::printf("  %-46s %8.3f s\n", what, seconds);
}

void PrintRatio(const char* what, double ratio, const char* target, bool met)
{
    // Prints the ratio with two decimals beside its target and whether the condition passed in by
    // the caller was met.
    std::printf("  %-46s %8.2fx   target %s: %s\n", what, ratio, target, met ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <corpus folder> [repetitions]\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is not a number, raised to 1: "abc" gives one run, a missing
    // argument three.
    const int repetitions = argc == 3 ? std::max(1, std::atoi(argv[2])) : 3;
    // As the program does at its start.
    platform::linux_desktop::PinLocalTimeZone();
    try {
        const std::string owned_dir = std::string(argv[1]) + "/owned/";
        const std::string demo_dir = std::string(argv[1]) + "/demo/";
        ScanBench bench(argv[1]);
        // Warm the page cache and learn the file lists.
        const std::size_t records = bench.Identify();
        const std::vector<std::string> images = bench.Images();
        const std::vector<std::string> archives = bench.Archives();
        // One unmeasured pass of the read floor, so its timed runs start with the same warm cache.
        ReadFloor(images, archives);
        std::uint64_t corpus_bytes = 0;
        for (const std::vector<std::string>* files : { &images, &archives }) {
            for (const std::string& path : *files)
                corpus_bytes += std::filesystem::file_size(path);
        }
        std::printf("corpus: %zu loose images, %zu archives, %.2f GB, %zu database lines; %zu records\n", images.size(),
            archives.size(), corpus_bytes / 1e9, bench.DatabaseLines(), records);

        std::vector<double> identify, one_thread, read_floor, first_scan, rescan, whole, whole_part, first_whole,
            rescan_whole;
        std::uint64_t written = 0;
        // Each repetition runs every measured variant once in this order, so every best value
        // comes from the same number of runs.
        for (int i = 0; i < repetitions; ++i) {
            read_floor.push_back(Seconds([&] { ReadFloor(images, archives); }));
            identify.push_back(Seconds([&] { bench.Identify(); }));
            one_thread.push_back(Seconds([&] { bench.Identify({ false, nullptr }); }));
            first_scan.push_back(Seconds([&] { bench.IdentifyFirstTime(); }));
            rescan.push_back(Seconds([&] { bench.IdentifyWithCacheFile(); }));
            // The difference in bytes written spans only the whole scan, and counts every write
            // call the process made during it; the largest of all runs is kept.
            const std::uint64_t before = BytesWritten();
            whole.push_back(Seconds([&] { bench.ScanWhole(); }));
            written = std::max<std::uint64_t>(written, BytesWritten() - before);
            whole_part.push_back(Seconds([&] { bench.ScanWhole("/part0"); }));
            ::unlink(bench.ScanCachePath().c_str());
            first_whole.push_back(Seconds([&] { bench.ScanWhole("", true); }));
            rescan_whole.push_back(Seconds([&] { bench.ScanWhole("", true); }));
        }
        // One more plain whole scan leaves the collection file in its final state, whose size is
        // the denominator of the bytes-written ratio.
        bench.ScanWhole();
        const auto final_size = static_cast<double>(std::filesystem::file_size(bench.CollectionPath()));
        ::unlink(bench.ScanCachePath().c_str());
        // The literal algorithm is timed once only, as the row title says.
        const double literal = Seconds([&] { bench.IdentifyLiterally(); });
        if (bench.IdentifyWithCacheFile() != records)
            throw std::runtime_error("the rescan found other records than the first scan");

        // With a cold page cache: each run after emptying it.
        std::vector<double> cold_floor, cold_first_scan, cold_rescan;
        // The first drop also tests whether dropping is allowed; when it is not, the cold loop
        // runs zero times.
        const bool cold = DropPageCache();
        // The cache is emptied before each run, so every cold run starts from disk; the cold
        // rescan reads the cache file the cold first scan just wrote.
        for (int i = 0; cold && i < repetitions; ++i) {
            DropPageCache();
            cold_floor.push_back(Seconds([&] { ReadFloor(images, archives); }));
            DropPageCache();
            cold_first_scan.push_back(Seconds([&] { bench.IdentifyFirstTime(); }));
            DropPageCache();
            cold_rescan.push_back(Seconds([&] { bench.IdentifyWithCacheFile(); }));
        }

        std::vector<std::vector<std::pair<const char*, double>>> parts;
        // Each element holds one run's list of parts, all in the same order, so a part's name is
        // taken from the first run and its best time across all runs.
        for (int i = 0; i < repetitions; ++i)
            parts.push_back(bench.RescanParts());

        std::printf("best of %d runs (the literal algorithm: one run)\n", repetitions);
        PrintRow("identification", Best(identify));
        PrintRow("identification on one thread", Best(one_thread));
        PrintRow("read floor (one thread)", Best(read_floor));
        PrintRow("identification, literal algorithm", literal);
        PrintRow("first scan's identification, cache file written", Best(first_scan));
        PrintRow("rescan's identification, nothing changed", Best(rescan));
        PrintRow("whole scan with saves", Best(whole));
        PrintRow("whole scan with saves, a quarter of the tree", Best(whole_part));
        PrintRow("whole first scan, cache file written", Best(first_whole));
        PrintRow("whole rescan, nothing changed", Best(rescan_whole));
        std::printf("  %-46s %8.1f MB, final size %.2f MB\n", "written to the collection file by a scan", written / 1e6,
            final_size / 1e6);
        if (cold) {
            PrintRow("cold: read floor", Best(cold_floor));
            PrintRow("cold: first scan's identification", Best(cold_first_scan));
            PrintRow("cold: rescan's identification", Best(cold_rescan));
        }
        std::printf("  a rescan's parts, each alone on one thread:\n");
        for (std::size_t part = 0; part < parts.front().size(); ++part) {
            std::vector<double> times;
            for (const auto& run : parts)
                times.push_back(run[part].second);
            PrintRow(parts.front()[part].first, Best(times));
        }
        // Seconds per gigabyte: 2.0 s over a 5.0 GB corpus prints 0.400.
        std::printf("  %-46s %8.3f s per GB of files, the read floor %.3f s\n", "identification",
            Best(identify) / (corpus_bytes / 1e9), Best(read_floor) / (corpus_bytes / 1e9));
        // Met when identification costs at most 1.2 times the read floor: 1.1 s against 1.0 s
        // prints 1.10x, met.
        PrintRatio("identification / read floor", Best(identify) / Best(read_floor), "<= 1.2",
            Best(identify) <= 1.2 * Best(read_floor));
        std::printf("  %-46s %8.2fx   (for reference)\n", "identification on one thread / read floor",
            Best(one_thread) / Best(read_floor));
        PrintRatio("rescan / first scan (identification)", Best(rescan) / Best(first_scan), "<= 0.1",
            Best(rescan) <= 0.1 * Best(first_scan));
        if (cold) {
            PrintRatio("cold: rescan / read floor", Best(cold_rescan) / Best(cold_floor), "<= 0.1",
                Best(cold_rescan) <= 0.1 * Best(cold_floor));
            std::printf("  %-46s %8.2fx   (for reference)\n", "cold: first scan / read floor",
                Best(cold_first_scan) / Best(cold_floor));
        } else {
            std::printf("  %-46s skipped: emptying the page cache needs root\n", "cold: rescan / read floor");
        }
        PrintRatio("literal / identification", literal / Best(identify), ">= 10", literal >= 10 * Best(identify));
        PrintRatio("whole scan (with saves) / identification", Best(whole) / Best(identify), "<= 1.3",
            Best(whole) <= 1.3 * Best(identify));
        // A scan that wrote 40 MB while the final collection is 2.5 MB gives 16.00x, within the
        // target of 20.
        PrintRatio("bytes written to the collection / final size", static_cast<double>(written) / final_size, "<= 20",
            static_cast<double>(written) <= 20 * final_size);
        // The whole tree has four parts, so the whole scan may take at most 4.5 times the scan of
        // one part.
        PrintRatio("whole scan: all 4 parts / one part", Best(whole) / Best(whole_part), "<= 4.5",
            Best(whole) <= 4.5 * Best(whole_part));
        PrintRatio("rescan whole / first scan whole", Best(rescan_whole) / Best(first_whole), "<= 0.1",
            Best(rescan_whole) <= 0.1 * Best(first_whole));
        // The demo program folder is optional; without it the start-up comparison is skipped and
        // the owned folder is not timed either.
        if (std::filesystem::is_directory(demo_dir)) {
            std::vector<double> owned, demo;
            for (int i = 0; i < repetitions; ++i) {
                owned.push_back(StartupSeconds(owned_dir));
                demo.push_back(StartupSeconds(demo_dir));
            }
            PrintRow("start-up CPU, 40,000 games owned", Best(owned));
            PrintRow("start-up CPU, demo data", Best(demo));
            // Besides the ratio, the owned start-up's processor time is checked against a fixed
            // 0.5 s.
            std::printf("  %-46s %8.2fx   (for reference; target <= 0.5 s CPU at 40,000: %s)\n",
                "start-up CPU: 40,000 owned / demo", Best(owned) / Best(demo), Best(owned) <= 0.5 ? "met" : "MISSED");
        } else {
            std::printf(
                "  %-46s skipped: no demo program folder %s\n", "start-up CPU: 40,000 owned / demo", demo_dir.c_str());
        }
        ::unlink(bench.CachePath().c_str());
    } catch (const std::exception& error) {
        // Any failure, from a file that cannot be opened to a failed consistency check, ends the
        // run with status 1.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

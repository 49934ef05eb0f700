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
#include "scanner/CachedListings.h"
#include "scanner/CachedReads.h"
#include "scanner/Crc32.h"
#include "scanner/CrcIndex.h"
#include "scanner/FileCrc32.h"
#include "scanner/FindFiles.h"
#include "scanner/IdentifyDisks.h"
#include "scanner/MatchDiskCrc.h"
#include "scanner/ScanCache.h"
#include "scanner/ScanDriver.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestForm.h"
#include "text/ArchiveEntryName.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest run is the one least disturbed by the rest of the machine.
double Best(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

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
        const int fd = OpenOrThrow(path, O_RDONLY);
        while (::read(fd, block.data(), block.size()) > 0) { }
        ::close(fd);
    }
    for (const std::string& path : archives) {
        const int fd = OpenOrThrow(path, O_RDONLY);
        struct stat info { };
        ::fstat(fd, &info);
        const off_t tail = std::min<off_t>(info.st_size, static_cast<off_t>(block.size()));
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
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool dropped = ::write(fd, "3", 1) == 1;
    ::close(fd);
    return dropped;
}

/// Writes each of the collection file's successive contents once, plainly.
void WriteFloor(const std::string& path, const std::vector<std::string>& contents)
{
    for (const std::string& content : contents) {
        const int fd = OpenOrThrow(path, O_WRONLY | O_CREAT | O_TRUNC);
        if (::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()))
            throw std::runtime_error("cannot write " + path);
        ::close(fd);
    }
}

/// Overwrites one file in place with each content, never truncating it to zero
/// first: cheaper than WriteFloor, but a crash could leave a mix of two contents.
void RewriteInPlace(const std::string& path, const std::vector<std::string>& contents)
{
    const int fd = OpenOrThrow(path, O_WRONLY | O_CREAT);
    for (const std::string& content : contents) {
        if (::pwrite(fd, content.data(), content.size(), 0) != static_cast<ssize_t>(content.size())
            || ::ftruncate(fd, static_cast<off_t>(content.size())) != 0)
            throw std::runtime_error("cannot write " + path);
    }
    ::close(fd);
}

/// FileCrc32 as first written: one table lookup per byte.
uint32_t LiteralFileCrc32(const std::string& path, platform::FileSystem& files, platform::EventPump& events)
{
    if (!files.IsFile(path))
        return 0xFFFFFFFFu;
    const std::unique_ptr<platform::InputFile> file = files.OpenRead(path);
    std::vector<unsigned char> block(scanner::CRC_BLOCK_SIZE);
    uint32_t crc = 0xFFFFFFFFu;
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

class ScanBench {
public:
    explicit ScanBench(const std::string& corpus)
        : m_root(corpus + "/tree")
        , m_app(corpus + "/app/")
        , m_test(m_app)
    {
        m_test.OpenStores();
        m_test.form.state.game_db->ListAllLines(m_test.form.state.boxcrc);
        m_test.form.services.zip = &m_reader;
    }

    std::size_t DatabaseLines() const { return m_test.form.state.boxcrc.size(); }
    const std::vector<std::string>& Images() const { return m_test.form.state.box; }
    const std::vector<std::string>& Archives() const { return m_test.form.state.boxzip; }

    /// Search, image CRCs, archive directories and matching, the records kept in
    /// a store that is never saved. Returns the number of records.
    std::size_t Identify(const scanner::ScanReading& reading = {})
    {
        ForgetFoundFiles();
        std::size_t records = 0;
        data::IniStore unsaved(*m_test.form.services.files, m_app + "unsaved.sav");
        scanner::IdentifyDisks(
            m_test.form, m_root + "/",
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
        scanner::ScanCache cache = scanner::LoadScanCache(*m_test.form.services.files, CachePath());
        const std::size_t records = Identify({ true, &cache });
        scanner::SaveScanCache(*m_test.form.services.files, cache, CachePath());
        return records;
    }

    /// IdentifyWithCacheFile() without a cache file, as a first scan.
    std::size_t IdentifyFirstTime()
    {
        ::unlink(CachePath().c_str());
        return IdentifyWithCacheFile();
    }

    /// The same work as first written: table CRC and a pass over every database line per disk.
    std::size_t IdentifyLiterally()
    {
        ForgetFoundFiles();
        catalogue::Form& form = m_test.form;
        std::size_t records = 0;
        data::IniStore unsaved(*m_test.form.services.files, m_app + "unsaved.sav");
        const scanner::DiskRecorder record
            = [&](const std::string& section, const std::string& key, const std::string& location) {
                  unsaved.WriteValue(section, key, location);
                  ++records;
              };
        scanner::FindAdfFiles(*form.services.files, m_root + "/*.adf", form.state.box);
        scanner::FindZipFiles(*form.services.files, m_root + "/*.zip", form.state.boxzip);
        m_test.gauge4.SetMaxValue(static_cast<int>(Images().size() + Archives().size()));
        for (const std::string& path : Images()) {
            const uint32_t crc = LiteralFileCrc32(path, *form.services.files, *form.services.events);
            m_test.gauge4.SetProgress(m_test.gauge4.Progress() + 1);
            scanner::MatchDiskCrc(form.state.boxcrc, data::CrcText(crc), path, form.state.disk_number, record);
        }
        for (const std::string& archive : Archives()) {
            const platform::ZipDirectory directory = m_reader.ReadDirectory(archive);
            m_test.gauge4.SetProgress(m_test.gauge4.Progress() + 1);
            for (const platform::ZipDirEntry& entry : directory.entries)
                scanner::MatchDiskCrc(form.state.boxcrc, data::CrcText(entry.crc32),
                    text::BareEntryName(entry.name) + "*" + archive, form.state.disk_number, record);
        }
        unsaved.Reload(unsaved.Path());
        return records;
    }

    /// "Scan new !" from the folder choice to the refilled lists, reading every
    /// file as a first scan does.
    void ScanWhole()
    {
        ForgetFoundFiles();
        m_test.dialogs.folder_answers.push_back(m_root);
        scanner::Button1Click(m_test.form, { true, false });
    }

    /// The collection file's content after each save of a scan, in order.
    std::vector<std::string> SuccessiveContents()
    {
        ForgetFoundFiles();
        testing_support::TempFolder folder;
        data::IniStore store(*m_test.form.services.files, folder.Path() + "zarvo.sav");
        std::vector<std::string> contents;
        scanner::IdentifyDisks(m_test.form, m_root + "/",
            [&](const std::string& section, const std::string& key, const std::string& location) {
                store.WriteValue(section, key, location);
                if (!store.Changed())
                    return;
                store.Save();
                contents.push_back(testing_support::ReadFile(store.Path()));
            });
        return contents;
    }

    /// The parts of a rescan of the unchanged corpus, each timed alone on one
    /// thread, in the order the rescan runs them.
    std::vector<std::pair<const char*, double>> RescanParts()
    {
        platform::FileSystem& files = *m_test.form.services.files;
        std::vector<std::string> box, boxzip;
        std::vector<std::pair<const char*, double>> parts;
        scanner::ScanCache cache(0);
        parts.emplace_back(
            "loading the cache file", Seconds([&] { cache = scanner::LoadScanCache(files, CachePath()); }));
        parts.emplace_back("search, both masks", Seconds([&] {
            scanner::CachedListings listings(files, &cache);
            scanner::FindAdfFiles(listings, m_root + "/*.adf", box);
            scanner::FindZipFiles(listings, m_root + "/*.zip", boxzip);
        }));
        std::vector<uint32_t> crcs;
        std::vector<platform::ZipDirEntry> entries;
        parts.emplace_back("status and cache look-up, loose images", Seconds([&] {
            for (const std::string& path : box)
                crcs.push_back(*scanner::CachedImageCrc32(path, files, &cache, [] { return true; }));
        }));
        parts.emplace_back("status and cache look-up, archives", Seconds([&] {
            for (const std::string& path : boxzip)
                entries.push_back(scanner::CachedArchiveDirectory(path, files, m_reader, &cache).entries.front());
        }));
        std::unique_ptr<scanner::CrcIndex> index;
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
        if (cache.Changed())
            throw std::runtime_error("the rescan changed the cache");
        return parts;
    }

    std::string CollectionPath() const { return m_app + data::COLLECTION_FILE; }
    std::string FloorPath() const { return m_app + "floor.sav"; }
    std::string CachePath() const { return m_app + "bench.cache"; }

private:
    void ForgetFoundFiles()
    {
        m_test.form.state.box.clear();
        m_test.form.state.boxzip.clear();
        m_test.dialogs.messages.clear();
    }

    std::string m_root;
    std::string m_app;
    testing_support::TestForm m_test;
    platform::linux_desktop::LibzipReader m_reader;
};

void PrintRow(const char* what, double seconds)
{
    std::printf("  %-46s %8.3f s\n", what, seconds);
}

void PrintRatio(const char* what, double ratio, const char* target, bool met)
{
    std::printf("  %-46s %8.2fx   target %s: %s\n", what, ratio, target, met ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <corpus folder> [repetitions]\n", argv[0]);
        return 2;
    }
    const int repetitions = argc == 3 ? std::max(1, std::atoi(argv[2])) : 3;
    // As the program does at its start.
    platform::linux_desktop::PinLocalTimeZone();
    try {
        ScanBench bench(argv[1]);
        // Warm the page cache and learn the file lists and the saves' contents.
        const std::size_t records = bench.Identify();
        const std::vector<std::string> images = bench.Images();
        const std::vector<std::string> archives = bench.Archives();
        ReadFloor(images, archives);
        const std::vector<std::string> contents = bench.SuccessiveContents();
        std::size_t written = 0;
        for (const std::string& content : contents)
            written += content.size();
        std::printf("corpus: %zu loose images, %zu archives, %zu database lines; %zu records, %zu saves "
                    "writing %.1f MB\n",
            images.size(), archives.size(), bench.DatabaseLines(), records, contents.size(), written / 1e6);

        std::vector<double> identify, one_thread, read_floor, first_scan, rescan, whole, whole_floor, in_place_floor;
        for (int i = 0; i < repetitions; ++i) {
            read_floor.push_back(Seconds([&] { ReadFloor(images, archives); }));
            identify.push_back(Seconds([&] { bench.Identify(); }));
            one_thread.push_back(Seconds([&] { bench.Identify({ false, nullptr }); }));
            first_scan.push_back(Seconds([&] { bench.IdentifyFirstTime(); }));
            rescan.push_back(Seconds([&] { bench.IdentifyWithCacheFile(); }));
            whole_floor.push_back(Seconds([&] {
                ReadFloor(images, archives);
                WriteFloor(bench.FloorPath(), contents);
            }));
            whole.push_back(Seconds([&] { bench.ScanWhole(); }));
            in_place_floor.push_back(Seconds([&] {
                ReadFloor(images, archives);
                RewriteInPlace(bench.FloorPath(), contents);
            }));
        }
        ::unlink(bench.FloorPath().c_str());
        const double literal = Seconds([&] { bench.IdentifyLiterally(); });
        if (bench.IdentifyWithCacheFile() != records)
            throw std::runtime_error("the rescan found other records than the first scan");

        // With a cold page cache: each run after emptying it.
        std::vector<double> cold_floor, cold_first_scan, cold_rescan;
        const bool cold = DropPageCache();
        for (int i = 0; cold && i < repetitions; ++i) {
            DropPageCache();
            cold_floor.push_back(Seconds([&] { ReadFloor(images, archives); }));
            DropPageCache();
            cold_first_scan.push_back(Seconds([&] { bench.IdentifyFirstTime(); }));
            DropPageCache();
            cold_rescan.push_back(Seconds([&] { bench.IdentifyWithCacheFile(); }));
        }

        std::vector<std::vector<std::pair<const char*, double>>> parts;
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
        PrintRow("read floor + plain writes of each content", Best(whole_floor));
        PrintRow("read floor + in-place rewrites (not atomic)", Best(in_place_floor));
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
        PrintRatio("whole scan / (read floor + writes)", Best(whole) / Best(whole_floor), "<= 1.5",
            Best(whole) <= 1.5 * Best(whole_floor));
        std::printf("  %-46s %8.2fx   (for reference)\n", "whole scan / (read floor + in-place rewrites)",
            Best(whole) / Best(in_place_floor));
        ::unlink(bench.CachePath().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

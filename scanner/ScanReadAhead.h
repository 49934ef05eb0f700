#pragma once

#include "platform/FileSystem.h"
#include "platform/ZipReader.h"
#include "scanner/ScanCache.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace scanner {

/// How many threads read ahead when the scan does not say: one per processor
/// core, at least one and at most four.
unsigned DefaultReadingThreads();

/// Reads the files of a scan on worker threads, ahead of the window's thread
/// that takes the results in list order: first the CRC-32s of every loose image
/// (CachedImageCrcs), then the directory of every archive
/// (CachedArchiveDirectory). Each worker takes the next file not yet started and
/// reads it whole, so there is one hand-over per file. Taking the result of an
/// image that could not be read raises the error, as reading it on the window's
/// thread would have; the files after it are read all the same.
class ScanReadAhead {
public:
    /// Starts `threads` workers (at least one) on `images`. `files`, `zip` (used
    /// only for archives) and `cache` (may be null) must outlive it.
    ScanReadAhead(platform::FileSystem& files, platform::ZipReader* zip, ScanCache* cache,
        std::vector<std::string> images, unsigned threads, platform::DmsUnpacker* dms = nullptr);
    /// Stops the work and waits for the threads.
    ~ScanReadAhead();
    ScanReadAhead(const ScanReadAhead&) = delete;
    ScanReadAhead& operator=(const ScanReadAhead&) = delete;

    /// Queues `archives` behind the images; called at most once.
    void AddArchives(std::vector<std::string> archives);
    /// Whether file `item` (the images first, then the archives) has been read,
    /// waiting at most `timeout` for it.
    bool WaitFor(std::size_t item, std::chrono::milliseconds timeout);
    /// The CRC-32s of image `index`, once WaitFor found it read. Throws what
    /// reading that image threw.
    ImageCrcs ImageCrc(std::size_t index);
    /// The directory of archive `index` (counted among the archives), once
    /// WaitFor found it read; each is taken once.
    platform::ZipDirectory TakeDirectory(std::size_t index);
    /// Asks the work to end at the next block and waits until it has; nothing is
    /// touched by the workers afterwards.
    void Stop();

private:
    struct Result {
        bool read = false;
        ImageCrcs crcs;
        platform::ZipDirectory directory;
        std::exception_ptr error;
    };

    void Run();
    /// The next file for a worker, waiting under `lock` on m_mutex until one is
    /// known; false when there is none to start.
    bool NextItem(std::unique_lock<std::mutex>& lock, std::size_t& item);
    /// Reads file `item`; false when the work was stopped meanwhile.
    bool Read(std::size_t item, Result& result);

    platform::FileSystem& m_files;
    platform::ZipReader* m_zip;
    ScanCache* m_cache;
    platform::DmsUnpacker* m_dms;
    const std::vector<std::string> m_images;
    std::vector<std::string> m_archives; ///< set once, before m_archives_added
    std::atomic<bool> m_stop { false };
    std::mutex m_mutex;
    std::condition_variable m_work_added; ///< workers wait here for the archives
    std::condition_variable m_result_added; ///< the window's thread waits here
    bool m_archives_added = false; ///< guarded by m_mutex
    std::size_t m_next = 0; ///< the next file to start; guarded by m_mutex
    std::vector<Result> m_results; ///< per file; guarded by m_mutex
    static constexpr std::size_t NOTHING_AWAITED = static_cast<std::size_t>(-1);
    std::size_t m_awaited = NOTHING_AWAITED; ///< the file the window's thread waits for; guarded by m_mutex
    std::vector<std::thread> m_threads; ///< last, so that they start after everything above exists
};

} // namespace scanner

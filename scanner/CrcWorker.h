#pragma once

#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "scanner/ScanCache.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace scanner {

/// Computes the CRC-32 of loose images on a thread of its own, whole files one
/// after the other in the given order, ahead of the window's thread that takes
/// the results. An image that cannot be read ends the work there: taking its
/// result raises the error, as reading it on the window's thread would have.
class CrcWorker {
public:
    /// Starts on `paths` with CachedImageCrc32 through `files` and `cache` (may be
    /// null; the worker uses only its images' half). Both must outlive the worker.
    CrcWorker(platform::FileSystem& files, std::vector<std::string> paths, ScanCache* cache);
    /// Stops the work and waits for the thread.
    ~CrcWorker();
    CrcWorker(const CrcWorker&) = delete;
    CrcWorker& operator=(const CrcWorker&) = delete;

    /// The CRC-32 of image `index`, waiting at most `timeout` for it; nothing when
    /// it is not ready by then. Throws what reading that image threw.
    std::optional<uint32_t> WaitFor(std::size_t index, std::chrono::milliseconds timeout);
    /// Asks the work to end at the next block and waits until it has; nothing is
    /// touched by the worker afterwards.
    void Stop();

private:
    void Run();

    platform::FileSystem& m_files;
    const std::vector<std::string> m_paths;
    ScanCache* m_cache;
    std::atomic<bool> m_stop { false };
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<uint32_t> m_crcs; ///< results so far, in order; guarded by m_mutex
    std::exception_ptr m_error; ///< what reading image m_crcs.size() threw; guarded by m_mutex
    std::thread m_thread; ///< last, so that it starts after everything above exists
};

/// The CRC-32 of image `index` from `worker`, for the window's thread: processes
/// the window's events before each look and runs `meanwhile` (which returns
/// false when it has nothing more to do) while the result is not ready. Returns
/// nothing as soon as `stop_requested` is found set after processing events.
/// Throws what reading the image threw.
std::optional<uint32_t> AwaitImageCrc(CrcWorker& worker, std::size_t index, platform::EventPump& events,
    const bool& stop_requested, const std::function<bool()>& meanwhile);

} // namespace scanner

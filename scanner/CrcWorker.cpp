/*
 * A worker thread computes the CRC-32 of each path in order and appends it to a mutex-guarded
 * list, waking waiters after each; the window's thread takes results with WaitFor. AwaitImageCrc
 * interleaves event processing, a stop check and the caller's other work with short waits. Stop
 * sets an atomic flag that the per-block callback reads, then joins.
 */
#include "scanner/CrcWorker.h"

#include "scanner/CachedReads.h"

namespace scanner {
namespace {

// How long the window's thread waits for the worker before it processes its
// events again, when it has nothing else to do.
constexpr std::chrono::milliseconds EVENT_INTERVAL { 10 };

} // namespace

CrcWorker::CrcWorker(platform::FileSystem& files, std::vector<std::string> paths, ScanCache* cache)
    : m_files(files)
    , m_paths(std::move(paths))
    , m_cache(cache)
    , m_thread([this] { Run(); })
{
}

CrcWorker::~CrcWorker()
{
    Stop();
}

void CrcWorker::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void CrcWorker::Run()
{
    const std::function<bool()> keep_going = [this] { return !m_stop; };
    for (const std::string& path : m_paths) {
        std::optional<uint32_t> crc;
        try {
            crc = CachedImageCrc32(path, m_files, m_cache, keep_going);
        } catch (...) {
            const std::lock_guard lock(m_mutex);
            m_error = std::current_exception();
            m_ready.notify_all();
            return;
        }
        // With no result and no error the work ends here, so WaitFor keeps returning nothing for
        // this and every later index.
        if (!crc)
            return;
        const std::lock_guard lock(m_mutex);
        m_crcs.push_back(*crc);
        m_ready.notify_all();
    }
}

std::optional<uint32_t> CrcWorker::WaitFor(std::size_t index, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    m_ready.wait_for(lock, timeout, [&] { return index < m_crcs.size() || m_error; });
    // Checked before the error, since the error belongs only to the image at m_crcs.size(), not to
    // earlier ones.
    if (index < m_crcs.size())
        return m_crcs[index];
    if (m_error)
        std::rethrow_exception(m_error);
    return std::nullopt;
}

std::optional<uint32_t> AwaitImageCrc(CrcWorker& worker, std::size_t index, platform::EventPump& events,
    const bool& stop_requested, const std::function<bool()>& meanwhile)
{
    for (;;) {
        events.ProcessEvents();
        if (stop_requested)
            return std::nullopt;
        if (const std::optional<uint32_t> crc = worker.WaitFor(index, std::chrono::milliseconds::zero()))
            return crc;
        if (meanwhile())
            continue;
        // Waiting at most 10 ms keeps the window's events processed at least that often.
        if (const std::optional<uint32_t> crc = worker.WaitFor(index, EVENT_INTERVAL))
            return crc;
    }
}

} // namespace scanner

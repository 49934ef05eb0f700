/*
 * Reads image CRC-32s, and then archive directories, on worker threads ahead of the window thread,
 * through the cache. Workers take item indices in order from m_next under m_mutex and store one
 * Result per index. Image items come first, then archive items from AddArchives(). WaitFor()
 * blocks until an item is read, and ImageCrc() and TakeDirectory() hand the results over,
 * rethrowing any exception a worker caught. Stop() sets m_stop and joins the workers.
 */
#include "scanner/ScanReadAhead.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace scanner {

unsigned DefaultReadingThreads()
{
    // hardware_concurrency() may return 0, which the clamp turns into 1.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

ScanReadAhead::ScanReadAhead(platform::FileSystem& files, platform::ZipReader* zip, ScanCache* cache,
    std::vector<std::string> images, unsigned threads, platform::DmsUnpacker* dms)
    : m_files(files)
    , m_zip(zip)
    , m_cache(cache)
    , m_dms(dms)
    , m_images(std::move(images))
    , m_results(m_images.size())
{
    // A thread count of 0 still starts one worker.
    for (unsigned i = 0; i < std::max(threads, 1u); ++i)
        m_threads.emplace_back([this] { Run(); });
}

ScanReadAhead::~ScanReadAhead()
{
    Stop();
}

void ScanReadAhead::Stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_work_added.notify_all();
    for (std::thread& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

void ScanReadAhead::AddArchives(std::vector<std::string> archives)
{
    {
        const std::lock_guard lock(m_mutex);
        m_archives = std::move(archives);
        m_results.resize(m_images.size() + m_archives.size());
        m_archives_added = true;
    }
    m_work_added.notify_all();
}

bool ScanReadAhead::NextItem(std::unique_lock<std::mutex>& lock, std::size_t& item)
{
    // Until archives are added, a worker that finds every image taken sleeps here instead of
    // exiting.
    m_work_added.wait(lock, [this] { return m_stop || m_archives_added || m_next < m_images.size(); });
    // With 3 images and 2 archives, items 0 to 4 are handed out, and items 3 and 4 are archives 0
    // and 1.
    if (m_stop || m_next >= m_results.size())
        return false;
    item = m_next++;
    return true;
}

bool ScanReadAhead::Read(std::size_t item, Result& result)
{
    try {
        if (item < m_images.size()) {
            const std::optional<ImageCrcs> crcs
                = CachedImageCrcs(m_images[item], m_files, m_cache, m_dms, [this] { return !m_stop; });
            if (!crcs)
                return false;
            result.crcs = *crcs;
        } else {
            result.directory
                = CachedArchiveDirectory(m_archives[item - m_images.size()], m_files, *m_zip, m_cache, m_dms);
        }
    } catch (...) {
        // The exception is kept for the window thread, which rethrows it when it takes the result.
        result.error = std::current_exception();
    }
    result.read = true;
    return true;
}

void ScanReadAhead::Run()
{
    std::unique_lock lock(m_mutex);
    std::size_t item = 0;
    while (NextItem(lock, item)) {
        lock.unlock();
        Result result;
        const bool read = Read(item, result);
        lock.lock();
        // A read that gave up ends this worker and leaves its item unread.
        if (!read)
            return;
        m_results[item] = std::move(result);
        // The window's thread is woken only for the file it waits for, not for
        // every file that another worker finishes meanwhile.
        if (item == m_awaited) {
            // Notifying after unlocking keeps the woken thread from blocking at once on the mutex.
            lock.unlock();
            m_result_added.notify_one();
            lock.lock();
        }
    }
}

bool ScanReadAhead::WaitFor(std::size_t item, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    const auto read = [&] { return item < m_results.size() && m_results[item].read; };
    // A zero timeout only polls.
    if (read() || timeout == std::chrono::milliseconds::zero())
        return read();
    m_awaited = item;
    const bool done = m_result_added.wait_for(lock, timeout, read);
    m_awaited = NOTHING_AWAITED;
    return done;
}

ImageCrcs ScanReadAhead::ImageCrc(std::size_t index)
{
    const std::lock_guard lock(m_mutex);
    if (m_results[index].error)
        std::rethrow_exception(m_results[index].error);
    return m_results[index].crcs;
}

platform::ZipDirectory ScanReadAhead::TakeDirectory(std::size_t index)
{
    const std::lock_guard lock(m_mutex);
    // Directory indices count archives only, so they are offset past the images.
    Result& result = m_results[m_images.size() + index];
    if (result.error)
        std::rethrow_exception(result.error);
    // Moves the directory out, so each directory is taken once.
    return std::move(result.directory);
}

} // namespace scanner

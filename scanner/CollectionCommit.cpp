#include "scanner/CollectionCommit.h"

#include <utility>

namespace scanner {

CollectionCommit::CollectionCommit(
    data::IniStore& collection, platform::Clock& clock, std::chrono::milliseconds interval)
    : m_collection(collection)
    , m_clock(clock)
    , m_interval(interval)
    , m_last_save(clock.Now())
{
}

void CollectionCommit::Record(const std::string& section, const std::string& key, const std::string& location)
{
    m_collection.WriteValue(section, key, location);
    if (SaveIsDue())
        Save();
}

void CollectionCommit::SaveIfDue() noexcept
{
    // Called from the scan's progress, in the middle of reading a file, where an
    // exception would pass for that file's read error; the scan stops on Failed()
    // and Finish reports the save's own failure.
    try {
        if (SaveIsDue())
            Save();
    } catch (...) {
        m_failed = true;
        m_kept_failure = std::current_exception();
    }
}

void CollectionCommit::Finish()
{
    if (m_kept_failure)
        std::rethrow_exception(std::exchange(m_kept_failure, nullptr));
    if (!m_failed && m_collection.Changed())
        Save();
}

DiskRecorder CollectionCommit::Recorder()
{
    return [this](const std::string& section, const std::string& key, const std::string& location) {
        Record(section, key, location);
    };
}

bool CollectionCommit::SaveIsDue()
{
    return !m_failed && m_collection.Changed() && m_clock.Now() - m_last_save >= m_interval;
}

void CollectionCommit::Save()
{
    try {
        m_collection.Save();
    } catch (...) {
        m_failed = true;
        throw;
    }
    // Counted from the end of the save, so that a slow save cannot make every
    // record save again.
    m_last_save = m_clock.Now();
}

} // namespace scanner

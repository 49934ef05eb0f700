#include "scanner/CollectionCommit.h"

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
    if (!m_failed && m_collection.Changed() && m_clock.Now() - m_last_save >= m_interval)
        Save();
}

void CollectionCommit::Finish()
{
    if (!m_failed && m_collection.Changed())
        Save();
}

DiskRecorder CollectionCommit::Recorder()
{
    return [this](const std::string& section, const std::string& key, const std::string& location) {
        Record(section, key, location);
    };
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

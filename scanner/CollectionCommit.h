#pragma once

#include "data/IniStore.h"
#include "platform/Clock.h"
#include "scanner/MatchDiskCrc.h"

#include <chrono>
#include <exception>
#include <string>

namespace scanner {

/// How long a scan goes on recording after a save before it saves the collection
/// file again. A quarter of a second is below what a user notices as lost work,
/// and keeps a scan to at most four saves a second: a save of the 2.5 MB file of a
/// 12,000-game collection takes a few milliseconds, so saving costs a few per cent
/// of the scan at most, where a save after every disk made it quadratic.
constexpr std::chrono::milliseconds COLLECTION_SAVE_INTERVAL { 250 };

/// Group commit of the collection file during a scan. Every disk is written into
/// the store at once; the file is saved when the store changed and at least
/// `interval` passed since the last save ended (or since the commit began), looked
/// at as each disk is recorded and whenever the scan makes progress (SaveIfDue),
/// and by Finish. Each save replaces the file atomically with the whole store, so
/// the file always equals the collection as it stood after some recorded disk, and
/// a kill loses at most the disks recorded in the last interval.
class CollectionCommit {
public:
    /// `collection` and `clock` must outlive the commit.
    CollectionCommit(data::IniStore& collection, platform::Clock& clock,
        std::chrono::milliseconds interval = COLLECTION_SAVE_INTERVAL);

    /// Writes the disk into the store, then saves when a save is due. Throws
    /// platform::IoError when the save fails; the file keeps the last saved content
    /// and no later call of this commit saves again.
    void Record(const std::string& section, const std::string& key, const std::string& location);
    /// Saves when a save is due, as Record does, for a scan that goes on without
    /// recording (files that match nothing, a wait for a slow file). Never throws:
    /// a failed save is kept for Finish to throw, and Failed() turns true.
    void SaveIfDue() noexcept;
    /// Whether a save of this commit failed.
    bool Failed() const { return m_failed; }
    /// Throws the failure that SaveIfDue kept, if any; otherwise saves a changed
    /// store when the scan ends, however it ends, unless a save of this commit
    /// failed before. Throws platform::IoError when the save fails.
    void Finish();
    /// Record as the scan's recorder; the commit must outlive it.
    DiskRecorder Recorder();

private:
    bool SaveIsDue();
    void Save();

    data::IniStore& m_collection;
    platform::Clock& m_clock;
    std::chrono::milliseconds m_interval;
    std::chrono::steady_clock::time_point m_last_save;
    bool m_failed = false;
    std::exception_ptr m_kept_failure;
};

} // namespace scanner

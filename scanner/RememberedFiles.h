#pragma once

#include "platform/FileSystem.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace scanner {

/// One kind of the rescan cache's records, by path: those the previous scan left,
/// and those this scan keeps for the next one. A record found unchanged is kept
/// by marking it, without copying it, so that a rescan of an unchanged collection
/// allocates nothing here. Look-ups and keeping may go on from several threads at
/// once; Load(), Changed() and ForEachKept() may not run alongside them.
template <typename Value> class RememberedFiles {
public:
    /// A flag set from several threads at once, copied with its value.
    class Flag {
    public:
        Flag() = default;
        Flag(const Flag& other)
            : m_set(other.IsSet())
        {
        }
        Flag& operator=(const Flag& other)
        {
            m_set = other.IsSet();
            return *this;
        }
        void Set() const { m_set.store(true, std::memory_order_relaxed); }
        bool IsSet() const { return m_set.load(std::memory_order_relaxed); }

    private:
        mutable std::atomic<bool> m_set { false };
    };

    struct Record {
        platform::FileStat status;
        Value value {};
        Flag kept; ///< of a previous record: found unchanged by this scan
    };

    /// Starts from the previous scan's `records`, none of them kept yet.
    void Load(std::map<std::string, Record> records)
    {
        m_previous = std::move(records);
        m_added.clear();
    }

    /// The previous scan's value for `path`, if the file still has `status`.
    const Value* Find(const std::string& path, const platform::FileStat& status) const
    {
        const auto previous = m_previous.find(path);
        if (previous == m_previous.end() || previous->second.status != status)
            return nullptr;
        return &previous->second.value;
    }

    /// Keeps `value`, read while the file had `status`, for the next scan.
    void Keep(const std::string& path, const platform::FileStat& status, const Value& value)
    {
        const auto previous = m_previous.find(path);
        if (previous != m_previous.end() && previous->second.status == status && previous->second.value == value) {
            previous->second.kept.Set();
            return;
        }
        const std::lock_guard lock(m_mutex.mutex);
        m_added[path] = Record { status, value, {} };
    }

    /// Whether the records kept differ from the previous scan's.
    bool Changed() const
    {
        if (!m_added.empty())
            return true;
        for (const auto& [path, previous] : m_previous) {
            if (!previous.kept.IsSet())
                return true;
        }
        return false;
    }

    /// Calls `write` with every kept record in path order; of a path both found
    /// unchanged and read anew, the record read anew.
    void ForEachKept(const std::function<void(const std::string& path, const Record& record)>& write) const
    {
        auto previous = m_previous.begin();
        auto added = m_added.begin();
        while (previous != m_previous.end() || added != m_added.end()) {
            if (added == m_added.end() || (previous != m_previous.end() && previous->first < added->first)) {
                if (previous->second.kept.IsSet())
                    write(previous->first, previous->second);
                ++previous;
                continue;
            }
            if (previous != m_previous.end() && previous->first == added->first)
                ++previous;
            write(added->first, added->second);
            ++added;
        }
    }

private:
    /// A mutex that is not copied with the records: a copy gets one of its own.
    struct OwnMutex {
        OwnMutex() = default;
        OwnMutex(const OwnMutex&) { }
        OwnMutex& operator=(const OwnMutex&) { return *this; }
        std::mutex mutex;
    };

    std::map<std::string, Record> m_previous; ///< only the flags change during a scan
    std::map<std::string, Record> m_added; ///< new or changed in this scan; guarded by m_mutex
    OwnMutex m_mutex;
};

} // namespace scanner

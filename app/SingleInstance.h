#pragma once

#include <string>

namespace app {

/// The single-instance guard: an exclusive flock on a per-user lock file, held from
/// construction to destruction. The kernel drops it when the process ends in any
/// way, so a copy started after a crash runs normally.
class SingleInstance {
public:
    /// Tries to take the lock on `lock_path`. A file that cannot be opened, or that
    /// is no regular file, leaves the program without a guard (it runs, as if it
    /// were the first copy).
    explicit SingleInstance(const std::string& lock_path);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// Whether another running copy holds the lock.
    bool AnotherCopyRuns() const { return m_another_copy_runs; }

    /// "$XDG_RUNTIME_DIR/ZarVO.lock"; without that folder, "ZarVO-<uid>.lock" in the
    /// system temp folder.
    static std::string DefaultLockPath();

private:
    int m_fd = -1;
    bool m_another_copy_runs = false;
};

} // namespace app

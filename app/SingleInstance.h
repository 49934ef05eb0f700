#pragma once

#include <string>

namespace app {

/// The single-instance guard: an exclusive flock on a lock file, held from
/// construction to destruction. The kernel drops it when the process ends in any
/// way, so a copy started after a crash runs normally. The program takes two: one
/// in the program folder, whose files every user of the folder shares, and one per
/// user, so that one desktop session runs one launcher, whichever folder it is in.
class SingleInstance {
public:
    /// Tries to take the lock on `lock_path`, creating the file with the permission
    /// bits `mode` (set whatever the umask, so that every user who shares a
    /// program folder can take its lock). A file that cannot be opened, or that is
    /// no regular file, leaves the program without this guard (it runs, as if it
    /// were the first copy).
    explicit SingleInstance(const std::string& lock_path, unsigned mode = 0600);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// Whether another running copy holds the lock.
    bool AnotherCopyRuns() const { return m_another_copy_runs; }

    /// "$XDG_RUNTIME_DIR/ZarVO.lock"; without that folder, "ZarVO-<uid>.lock" in the
    /// system temp folder.
    static std::string DefaultLockPath();

    /// The lock file of the program folder `app_dir` (ending in "/"): ".zarvo.lock".
    static std::string ProgramFolderLockPath(const std::string& app_dir);

    /// The permission bits of the program folder's lock file: readable by every
    /// user who shares the folder, writable by none (a lock needs no write).
    static constexpr unsigned PROGRAM_FOLDER_LOCK_MODE = 0644;

private:
    int m_fd = -1;
    bool m_another_copy_runs = false;
};

} // namespace app

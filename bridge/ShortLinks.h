#pragma once

#include <string>

namespace bridge {

/// Short links to files whose paths are too long for fs-uae, in a folder of one
/// start's own: $XDG_RUNTIME_DIR/zarvo-uae-bridge/start-XXXXXX/. Both folders are
/// private to the user (0700, never a link). The start's folder holds a lock file
/// whose descriptor fs-uae inherits, so that the lock lasts exactly as long as
/// fs-uae runs; every start removes the folders whose lock nobody holds any more.
class ShortLinks {
public:
    /// `runtime_dir` is $XDG_RUNTIME_DIR, empty when it is not set. Removes the
    /// folders of earlier starts whose fs-uae has ended; never throws.
    explicit ShortLinks(std::string runtime_dir);
    /// Removes this start's folder, unless Keep() was called.
    ~ShortLinks();
    ShortLinks(const ShortLinks&) = delete;
    ShortLinks& operator=(const ShortLinks&) = delete;

    /// A link named `name` plus the extension of `path`'s file name (fs-uae tells
    /// an image's format by it) in this start's folder, pointing at `path`; its
    /// path. Throws std::runtime_error saying why when it cannot be made.
    std::string Link(const std::string& path, const std::string& name);

    /// Leaves this start's folder to the fs-uae that inherited its lock.
    void Keep() { m_kept = true; }

private:
    std::string m_runtime_dir;
    std::string m_start_folder; ///< this start's folder, once a link was made
    int m_start_fd = -1;
    int m_lock_fd = -1; ///< inherited by fs-uae: no close-on-exec
    bool m_kept = false;
};

} // namespace bridge

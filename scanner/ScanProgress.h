#pragma once

#include <cstddef>
#include <string>

namespace scanner {

/// What a scan shows the user while it runs, and how it learns that it should
/// stop. The window implements it on its progress bar, event loop and message
/// boxes; a test passes one that records the calls. The scan calls it only on
/// the thread that started the scan.
class ScanProgress {
public:
    virtual ~ScanProgress() = default;

    /// The scan will read `files` files (images and archives) in all; the files
    /// done so far are counted on from where they stand.
    virtual void SetTotal(std::size_t files) = 0;
    /// One more file has been read and matched.
    virtual void Advance() = 0;
    /// Lets the window handle its pending events (repaints, clicks, a close),
    /// which may ask the scan to stop.
    virtual void ProcessEvents() = 0;
    /// Whether the scan should stop now: the window is closing.
    virtual bool StopRequested() const = 0;
    /// Shows `message`, why an archive could be read only in part, and returns
    /// when the user has closed it; events may be handled meanwhile.
    virtual void ShowDamagedArchive(const std::string& message) = 0;
};

} // namespace scanner

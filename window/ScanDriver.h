#pragma once

#include "window/Form.h"

#include <cstdint>
#include <optional>

namespace window {

/// How "Scan new !" reads the files; the window uses the defaults, and the
/// records are the same with any of them.
struct ScanSettings {
    bool overlapped = true; ///< files read on worker threads (see ScanReading)
    bool use_cache_file = true; ///< unchanged files taken from scanner::SCAN_CACHE_FILE, which is rewritten at the end
    /// Files and folders changed at or after this time are read again by the next
    /// scan; by default scanner::SettledBeforeNow() when the scan starts.
    std::optional<int64_t> remember_before_ns = std::nullopt;
};

/// "Scan new !": asks for a folder, rebuilds the collection from every disk image
/// and zip entry found below it and below the folders of earlier scans, and
/// refills the 27 lists. Refuses with a message, before it asks or deletes
/// anything, when the game database is missing or holds no game. The collection
/// file is saved by group commit (scanner::CollectionCommit) and once more when the scan
/// ends, however it ends. Stops early, restoring the buttons and the cursor, when
/// the window closes meanwhile (FormState::stop_requested) or an error propagates.
/// The rescan cache is rewritten once when the busy phase ends, however it ends.
void Button1Click(Form& form, const ScanSettings& settings = {});

} // namespace window

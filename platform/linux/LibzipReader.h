#pragma once

#include "platform/ZipReader.h"

namespace platform::linux_desktop {

/// Zip archives through libzip: the central directory is read without inflating
/// anything; single entries are inflated into a temporary file beside the target
/// and renamed into place, so that a reader never sees half a disk image.
class LibzipReader : public ZipReader {
public:
    /// Folder entries (names ending in "/" or "\") are left out. A missing archive
    /// gives no entries and no error; any other failure gives the message
    /// "Cannot read the zip archive "<path>": <libzip's reason>".
    ZipDirectory ReadDirectory(const std::string& archive_path) override;
    /// Failures give "Cannot extract "<entry>" from the zip archive "<path>": <reason>".
    /// An entry name that is empty, "." or "..", and such a target name or one
    /// holding a "/", are refused.
    std::string Extract(const ZipExtraction& extraction) override;
    /// An entry that cannot be read gives "Cannot read "<entry>" in the zip
    /// archive "<path>": <reason>"; each content is checked against the entry's
    /// CRC-32.
    ZipDirectory ReadDirectoryWith(const std::string& archive_path,
        const std::function<bool(const ZipDirEntry&)>& wanted, std::uint64_t max_bytes,
        const EntryContent& take) override;
};

} // namespace platform::linux_desktop

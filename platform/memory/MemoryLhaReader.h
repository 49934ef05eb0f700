#pragma once

#include "platform/LhaReader.h"

#include <map>
#include <string>
#include <vector>

namespace platform::memory {

/// LHA archives for the tests: an archive file whose whole content is a key of
/// `archives` holds that key's entries; any other content is refused as no LHA
/// archive. A file entry's data is its `content`; `damaged` entries throw an
/// ArchiveError when their data is read.
class MemoryLhaReader : public LhaReader {
public:
    struct Entry {
        ArchiveEntry header;
        std::string content;
        bool damaged = false;
    };

    std::unique_ptr<LhaArchive> Open(std::unique_ptr<InputFile> file) override;

    std::map<std::string, std::vector<Entry>> archives;
    int opened = 0; ///< archives opened so far
};

} // namespace platform::memory

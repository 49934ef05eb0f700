// Reads any bytes as a zip archive: its directory, as the scan lists it, and the
// first few of its entries, as a launch extracts them.
#include "fuzz/MemoryFile.h"
#include "platform/linux/LibzipReader.h"
#include "text/ArchiveEntryName.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t MAX_EXTRACTED_ENTRIES = 8;

std::string MakeTargetFolder()
{
    char pattern[] = "/tmp/zarvo-zip-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        std::abort();
    return std::string(pattern) + "/";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static fuzzing::MemoryFile file;
    static const std::string target = MakeTargetFolder();
    file.Fill(data, size);
    platform::linux_desktop::LibzipReader reader;
    const platform::ZipDirectory directory = reader.ReadDirectory(file.Path());
    for (std::size_t i = 0; i < directory.entries.size() && i < MAX_EXTRACTED_ENTRIES; ++i) {
        const std::string name = text::BareEntryName(directory.entries[i].name);
        if (reader.ExtractEntry(file.Path(), name, target).empty())
            ::unlink((target + name).c_str());
    }
    return 0;
}

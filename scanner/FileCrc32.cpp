#include "scanner/FileCrc32.h"

#include "scanner/Crc32.h"

#include <memory>
#include <vector>

namespace scanner {

bool PumpBetweenBlocks(platform::EventPump& events, const bool& stop_requested)
{
    for (int i = 0; i < EVENT_PUMPS_PER_HALF_BLOCK; ++i) {
        events.ProcessEvents();
        if (stop_requested)
            return false;
    }
    return true;
}

uint32_t FileCrc32(const std::string& path, platform::FileSystem& files, platform::EventPump& events)
{
    const bool never = false;
    return *FileCrc32UnlessStopped(path, files, events, never);
}

std::optional<uint32_t> FileCrc32UnlessStopped(
    const std::string& path, platform::FileSystem& files, platform::EventPump& events, const bool& stop_requested)
{
    return FileCrc32Between(path, files, [&] { return PumpBetweenBlocks(events, stop_requested); });
}

std::optional<uint32_t> FileCrc32Between(
    const std::string& path, platform::FileSystem& files, const std::function<bool()>& between)
{
    // Anything that is neither a file nor a folder counts as missing: a broken
    // link, or a pipe, which would block the window if it were read.
    if (!files.IsFile(path) && !files.IsFolder(path))
        return 0xFFFFFFFFu;

    const std::unique_ptr<platform::InputFile> file = files.OpenRead(path);
    std::vector<unsigned char> block(CRC_BLOCK_SIZE);
    uint32_t crc = 0xFFFFFFFFu;
    for (;;) {
        const std::size_t got = file->Read(block.data(), block.size());
        if (!between())
            return std::nullopt;
        crc = UpdateCrc32(crc, block.data(), got);
        if (!between())
            return std::nullopt;
        if (got == 0)
            break;
    }
    return ~crc;
}

} // namespace scanner

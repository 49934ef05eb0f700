#include "scanner/FileCrc32.h"

#include "scanner/Crc32.h"

#include <memory>

namespace scanner {
namespace {

template <typename Pump, typename Stopped> bool PumpHalfBlock(Pump pump, Stopped stopped)
{
    for (int i = 0; i < EVENT_PUMPS_PER_HALF_BLOCK; ++i) {
        pump();
        if (stopped())
            return false;
    }
    return true;
}

} // namespace

bool PumpBetweenBlocks(platform::EventPump& events, const bool& stop_requested)
{
    return PumpHalfBlock([&] { events.ProcessEvents(); }, [&] { return stop_requested; });
}

bool PumpBetweenBlocks(ScanProgress& progress)
{
    return PumpHalfBlock([&] { progress.ProcessEvents(); }, [&] { return progress.StopRequested(); });
}

uint32_t FileCrc32(const std::string& path, platform::FileSystem& files, platform::EventPump& events)
{
    const bool never = false;
    return *FileCrc32UnlessStopped(path, files, events, never);
}

bool IsMissingFileCrc(uint32_t crc, const std::string& path, platform::FileSystem& files)
{
    // The status is asked only for the one CRC in four billion that can mean missing.
    return crc == 0xFFFFFFFFu && !files.IsFile(path);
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
    // Not zeroed: it is written before it is read, and zeroing 64 KiB per image
    // costs as much as a tenth of the CRC.
    const auto block = std::make_unique_for_overwrite<unsigned char[]>(CRC_BLOCK_SIZE);
    uint32_t crc = 0xFFFFFFFFu;
    for (;;) {
        const std::size_t got = file->Read(block.get(), CRC_BLOCK_SIZE);
        if (!between())
            return std::nullopt;
        crc = UpdateCrc32(crc, block.get(), got);
        if (!between())
            return std::nullopt;
        if (got == 0)
            break;
    }
    return ~crc;
}

} // namespace scanner

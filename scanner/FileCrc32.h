#pragma once

#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "scanner/ScanProgress.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace scanner {

/// Bytes read per block.
inline constexpr std::size_t CRC_BLOCK_SIZE = 65536;
/// How often pending window events are processed before, and again after, each
/// block's checksum update.
inline constexpr int EVENT_PUMPS_PER_HALF_BLOCK = 5;

/// Processes the window's events EVENT_PUMPS_PER_HALF_BLOCK times, as FileCrc32
/// does before and after each block; false as soon as `stop_requested` is found
/// set after one.
bool PumpBetweenBlocks(platform::EventPump& events, const bool& stop_requested);

/// The same through a scan's progress: its events processed
/// EVENT_PUMPS_PER_HALF_BLOCK times; false as soon as it asks to stop after one.
bool PumpBetweenBlocks(ScanProgress& progress);

/// CRC-32 of the whole file at `path`, read in 64 KiB blocks with the window's
/// events processed five times before and five times after each block (the final
/// empty read included); 0xFFFFFFFF when no file exists there. Throws
/// platform::IoError when the file exists but cannot be opened or read.
uint32_t FileCrc32(const std::string& path, platform::FileSystem& files, platform::EventPump& events);

/// Whether `crc`, as FileCrc32 or its variants gave it for `path`, stands for no
/// file rather than for a disk: 0xFFFFFFFF while no plain file is at `path` (a
/// broken link, a FIFO, a socket, a device, or nothing). A real image whose CRC-32
/// happens to be 0xFFFFFFFF is a plain file and counts.
bool IsMissingFileCrc(uint32_t crc, const std::string& path, platform::FileSystem& files);

/// FileCrc32 that calls `between` where FileCrc32 processes events (once before
/// and once after each block's update, the final empty read included) and gives
/// up, returning nothing, as soon as it returns false; the file is closed before
/// it returns.
std::optional<uint32_t> FileCrc32Between(
    const std::string& path, platform::FileSystem& files, const std::function<bool()>& between);

/// FileCrc32 that gives up as soon as `stop_requested` is true after an event
/// pump, returning nothing then; the file is closed before it returns.
std::optional<uint32_t> FileCrc32UnlessStopped(
    const std::string& path, platform::FileSystem& files, platform::EventPump& events, const bool& stop_requested);

} // namespace scanner

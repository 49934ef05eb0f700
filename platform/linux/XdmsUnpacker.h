#pragma once

#include "platform/DmsUnpacker.h"

#include <chrono>
#include <memory>
#include <string>

namespace platform::linux_desktop {

/// Unpacks DMS files with Debian's `xdms`, run as a program of its own for each
/// file: no shell, its input and output in a private temporary folder that is
/// removed afterwards, killed when it runs longer than the time limit, and its
/// output refused beyond the size limit (which also bounds what it may write).
class XdmsUnpacker : public DmsUnpacker {
public:
    /// `program` is looked up on PATH when it holds no "/".
    explicit XdmsUnpacker(
        std::string program = "xdms", std::chrono::milliseconds time_limit = std::chrono::seconds(10));

    /// An unpacker when `xdms` is found on PATH, else nothing (the scan then
    /// matches DMS files by their own CRC-32 alone).
    static std::unique_ptr<XdmsUnpacker> IfInstalled();

    /// Failures give "xdms: <its last message>" or the system's reason.
    DmsUnpacked Unpack(const std::string& packed, std::size_t max_disk_bytes) override;

private:
    std::string m_program;
    std::chrono::milliseconds m_time_limit;
};

} // namespace platform::linux_desktop

#pragma once

#include "platform/FileSystem.h"
#include "platform/Label.h"

#include <array>
#include <string>
#include <vector>

namespace launcher {

/// The texts that go after "floppy0=" .. "floppy3=", each possibly empty.
using DiskPaths = std::array<std::string, 4>;

/// Where a launch makes its configuration: the program folder the file goes to
/// (ending in "/") and the template's working and pristine copies.
struct ConfigWorkspace {
    const std::string& app_dir;
    std::vector<std::string>& memo1; ///< the working copy
    const std::vector<std::string>& memo2; ///< the pristine copy
};

/// Writes the program folder's "tmp.uae" for one launch through `files`: a fresh
/// working copy (`memo1`) of the pristine template (`memo2`), the fullscreen
/// option, the Kickstart file, disks and drive count of `config_number`'s row and
/// its further changes. A start from hard drives (a WHDLoad game) gives
/// `hard_drive_lines`: they are appended after the template's lines, and the
/// machine gets WHDLOAD_FAST_MEMORY_MB of fast memory. A game of more than four
/// disks gives `swap_list`: one line data::SwapListKey(i) "=" path follows for each of
/// its disks. Without either the file is the template's 91 lines. Returns whether
/// the file was written; the working copy is
/// then left as written, on any other outcome it equals the template again.
/// A number outside the variant table does nothing, a missing Kickstart file or
/// a disk, swap-list, Kickstart or hard-drive line holding CR or LF sets `status`
/// and writes nothing.
/// Throws platform::IoError naming the file when it cannot be written, and
/// std::runtime_error when the template has not been built.
bool WriteEmulatorConfig(platform::FileSystem& files, const ConfigWorkspace& workspace,
    const std::string& config_number, const DiskPaths& disk_paths, const std::string& drive_count, bool fullscreen,
    platform::Label& status, const std::vector<std::string>& hard_drive_lines = {},
    const std::vector<std::string>& swap_list = {});

} // namespace launcher

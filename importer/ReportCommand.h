#pragma once

#include "platform/DmsUnpacker.h"
#include "platform/FileSystem.h"
#include "platform/ZipReader.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace importer {

/// Runs "zarvo-dat report [--dat DAT]... [--csv] [--complete] [--missing-dat FILE] FOLDER":
/// reads FOLDER the way the scan does (CRC-32s of unchanged files taken from the
/// rescan cache in `program_dir`, which ends in "/"), matches what it holds
/// against the game database in `program_dir` and the DATs, and prints the
/// report to `out` (plain text, its complete games only with --complete; or the
/// whole report as CSV with --csv). With --missing-dat, FILE is
/// replaced atomically by a DAT of the disks missing from incomplete games, dated
/// `now_ns` (nanoseconds since 1970); it is the only file written. Errors go to
/// `err`. Returns 0 on success, 1 when a file cannot be read or written or a DAT
/// is malformed, 2 for a wrong command line.
int RunReportCommand(const std::vector<std::string>& args, const std::string& program_dir, platform::FileSystem& files,
    platform::ZipReader& zip, std::ostream& out, std::ostream& err, std::int64_t now_ns,
    platform::DmsUnpacker* dms = nullptr);

} // namespace importer

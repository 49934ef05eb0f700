#pragma once

#include "platform/FileSystem.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace importer {

/// Runs "zarvo-dat import [--into FILE] [--config NN] [--verbose] DAT...": reads the
/// DATs, merges their games into FILE (by default "zarvo.dat" in `program_dir`,
/// which ends in "/") and replaces FILE atomically, or leaves it alone when nothing
/// changes. Prints the summary to `out` and any error to `err`. Returns 0 on
/// success, 1 when a file cannot be read or written or a DAT is malformed (FILE is
/// then as it was), 2 for a wrong command line. `started_ns` is when the process
/// started, in nanoseconds since 1970.
int RunImportCommand(const std::vector<std::string>& args, const std::string& program_dir, platform::FileSystem& files,
    std::ostream& out, std::ostream& err, std::int64_t started_ns);

} // namespace importer

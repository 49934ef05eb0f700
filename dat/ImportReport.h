#pragma once

#include "dat/ImportDats.h"

#include <string>

namespace dat {

/// The summary of an import as the program prints it, lines ending in "\n": DATs
/// and disks read, games written by disk count (1 to 4 always, more only when
/// written), games already in the file, and the
/// disks and games skipped, counted by reason. With `verbose`, every skipped disk
/// and game follows with its reason, its name made printable (text::PrintableText).
std::string ReportText(const ImportReport& report, bool verbose);

} // namespace dat

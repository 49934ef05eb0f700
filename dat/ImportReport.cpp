#include "dat/ImportReport.h"

#include "text/ControlBytes.h"

#include <array>

namespace dat {
namespace {

void AppendSkipped(std::string& text, const char* what, const std::vector<Skipped>& skipped)
{
    text += std::string(what) + " skipped: " + std::to_string(skipped.size()) + "\n";
    std::array<int, SKIP_REASON_COUNT> counts {};
    for (const Skipped& entry : skipped)
        ++counts[static_cast<std::size_t>(entry.reason)];
    for (int reason = 0; reason < SKIP_REASON_COUNT; ++reason) {
        if (counts[static_cast<std::size_t>(reason)] > 0)
            text += "  " + std::string(SkipReasonText(static_cast<SkipReason>(reason))) + ": "
                + std::to_string(counts[static_cast<std::size_t>(reason)]) + "\n";
    }
}

void AppendNames(std::string& text, const char* what, const std::vector<Skipped>& skipped)
{
    for (const Skipped& entry : skipped)
        text += std::string(what) + " skipped (" + SkipReasonText(entry.reason)
            + "): " + text::PrintableText(entry.name) + "\n";
}

} // namespace

std::string ReportText(const ImportReport& report, bool verbose)
{
    int written = 0;
    for (const int count : report.games_written)
        written += count;
    std::string text = "DATs read: " + std::to_string(report.dats_read) + "\n";
    text += "Disks read: " + std::to_string(report.disks_read) + "\n";
    text += "Games written: " + std::to_string(written) + " (";
    // Games of one to four disks are always counted, larger ones only when the
    // import wrote some, so that the line of an import without them stays short.
    for (std::size_t disks = 1; disks <= report.games_written.size(); ++disks) {
        const int count = report.games_written[disks - 1];
        if (disks > static_cast<std::size_t>(data::DRIVE_COUNT) && count == 0)
            continue;
        text += (disks > 1 ? ", " : "") + std::to_string(disks) + (disks > 1 ? " disks: " : " disk: ")
            + std::to_string(count);
    }
    text += ")\n";
    text += "Games already in the file: " + std::to_string(report.already_in_file) + "\n";
    AppendSkipped(text, "Disks", report.skipped_disks);
    AppendSkipped(text, "Games", report.skipped_games);
    if (verbose) {
        AppendNames(text, "Disk", report.skipped_disks);
        AppendNames(text, "Game", report.skipped_games);
    }
    return text;
}

} // namespace dat

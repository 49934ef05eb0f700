#pragma once

#include "dat/CollectionReport.h"

#include <string>

namespace dat {

/// The report as plain text, lines ending in "\n": the summary line, then one
/// section per kind with its count: incomplete games with each disk found or
/// missing, unreadable files, unknown files, duplicates, disks of no game with
/// the reason, and with `list_complete` the complete games with where each disk
/// lies. Names and paths are printed through text::PrintableText.
std::string CollectionReportText(const CollectionReport& report, bool list_complete);

/// The summary line, without its line end: the count of each kind.
std::string CollectionSummary(const CollectionReport& report);

/// The report as a CSV table (RFC 4180, lines ending in CR LF), a header and one
/// row per disk or file: kind, game, disk, name, crc, file, entry, note. The kinds
/// are "complete", "incomplete", "no game", "unknown", "duplicate" and
/// "unreadable"; the note says "found" or "missing" for a disk of an incomplete
/// game and gives the reason for a disk of no game or an unreadable file. A field
/// that a spreadsheet would take for a formula (beginning with "=", "+", "-" or
/// "@") begins with "'".
std::string CollectionReportCsv(const CollectionReport& report);

} // namespace dat

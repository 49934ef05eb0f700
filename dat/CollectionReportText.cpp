/*
 * Turns a CollectionReport into a plain-text report and into a CSV table with one row per disk or
 * file. The text section helpers all append to one shared string, in the order
 * CollectionReportText calls them. Heading puts a blank line before each section, because the
 * summary line already fills the string. Names and paths go through text::PrintableText, and every
 * CSV field goes through CsvField. The report's disk pointers are dereferenced directly, so the
 * folder and DAT data it views must still be alive.
 */
#include "dat/CollectionReportText.h"

#include "data/CrcText.h"
#include "text/ControlBytes.h"

#include <string_view>

namespace dat {
namespace {

/// "1 disk", "2 disks".
std::string Count(std::size_t count, const std::string& singular, const std::string& plural)
{
    // Only a count of exactly 1 takes the singular: 0 gives "0 disks" and 1 gives "1 disk".
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

std::string Where(const FoundDisk& disk)
{
    // Whether the disk sits in an archive is tested with entry, but entry_path is what gets
    // printed, as "entry_path in file".
    return disk.entry.empty() ? text::PrintableText(disk.file)
                              : text::PrintableText(disk.entry_path) + " in " + text::PrintableText(disk.file);
}

std::string Where(const UnreadFile& file)
{
    // An unread file follows the same form but prints entry itself.
    return file.entry.empty() ? text::PrintableText(file.file)
                              : text::PrintableText(file.entry) + " in " + text::PrintableText(file.file);
}

/// The DAT's name of a game's disk, or its number in the game when no DAT names it.
std::string DiskName(const ReportDisk& disk)
{
    // Used only for incomplete games; the CRC printed beside it still identifies a disk that no
    // DAT names.
    return disk.known != nullptr ? text::PrintableText(disk.known->name) : "(no DAT names it)";
}

void Heading(std::string& text, const std::string& title, std::size_t count)
{
    if (!text.empty())
        text += "\n";
    // Every section prints its count, even an empty one, e.g. "Unknown files: 0".
    text += title + ": " + std::to_string(count) + "\n";
}

void CompleteGames(std::string& text, const CollectionReport& report)
{
    Heading(text, "Complete games", report.complete.size());
    for (const ReportGame& game : report.complete) {
        text += "  " + text::PrintableText(game.name) + "\n";
        for (const ReportDisk& disk : game.disks)
            text += (game.disks.size() == 1 ? "    " : "    disk " + std::to_string(disk.number) + ": ")
                + Where(*disk.found) + "\n";
    }
}

void IncompleteGames(std::string& text, const CollectionReport& report)
{
    Heading(text, "Incomplete games", report.incomplete.size());
    for (const ReportGame& game : report.incomplete) {
        text += "  " + text::PrintableText(game.name) + "\n";
        for (const ReportDisk& disk : game.disks) {
            // The labels are padded to one width, "found:   " and "missing: ", so the names line
            // up. A missing disk's line ends after its CRC, while a found disk's line goes on with
            // where it lies.
            text += "    disk " + std::to_string(disk.number) + (disk.found ? " found:   " : " missing: ")
                + DiskName(disk) + " [" + data::CrcText(disk.crc) + "]";
            text += disk.found ? " " + Where(*disk.found) + "\n" : "\n";
        }
    }
}

void OutsideDisks(std::string& text, const CollectionReport& report)
{
    Heading(text, "Disks of no game in the database", report.outside.size());
    for (const OutsideDisk& disk : report.outside) {
        // Every outside disk is expected to carry a non-null known.
        text += "  " + text::PrintableText(disk.known->name) + " [" + data::CrcText(disk.known->crc)
            + "]: " + text::PrintableText(disk.reason) + "\n";
        for (const FoundDisk* copy : disk.copies)
            text += "    " + Where(*copy) + "\n";
    }
}

void UnknownFiles(std::string& text, const CollectionReport& report)
{
    Heading(text, "Unknown files", report.unknown.size());
    for (const FoundDisk* file : report.unknown)
        text += "  " + Where(*file) + " [" + data::CrcText(file->crc) + "]\n";
}

void Duplicates(std::string& text, const CollectionReport& report)
{
    Heading(text, "Disks found more than once", report.duplicates.size());
    for (const DuplicateDisk& disk : report.duplicates) {
        // An empty name prints "(unknown)", and the copies are counted from the list, e.g. "[…], 3
        // copies".
        text += "  " + (disk.name.empty() ? std::string("(unknown)") : text::PrintableText(disk.name)) + " ["
            + data::CrcText(disk.crc) + "], " + std::to_string(disk.copies.size()) + " copies\n";
        for (const FoundDisk* copy : disk.copies)
            text += "    " + Where(*copy) + "\n";
    }
}

void UnreadFiles(std::string& text, const CollectionReport& report)
{
    Heading(text, "Unreadable files", report.unread.size());
    for (const UnreadFile& file : report.unread)
        text += "  " + Where(file) + ": " + text::PrintableText(file.reason) + "\n";
}

/// A CSV field, quoted when it holds a comma or a quote. A field that begins with
/// "=", "+", "-" or "@" gets a leading "'", so that a spreadsheet shows it as text
/// instead of running it as a formula (a file named "=HYPERLINK(...)").
std::string CsvField(const std::string& field)
{
    std::string printable = text::PrintableText(field);
    // Only the first character is checked, so "-x" becomes "'-x" while "a=b" stays as it is. The
    // apostrophe goes in before the quoting test, so a field may get both.
    if (!printable.empty() && std::string_view("=+-@").find(printable.front()) != std::string_view::npos)
        printable.insert(0, 1, '\'');
    if (printable.find_first_of(",\"") == std::string::npos)
        return printable;
    std::string quoted = "\"";
    // Each double quote is doubled: a"b becomes "a""b".
    for (const char c : printable)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

struct CsvRow {
    std::string kind;
    std::string game;
    std::string disk;
    std::string name;
    std::string crc;
    std::string file;
    std::string entry;
    std::string note;
};

void AddRow(std::string& csv, const CsvRow& row)
{
    // The eight fields follow the header's order, and each row ends in CR LF.
    csv += CsvField(row.kind) + "," + CsvField(row.game) + "," + CsvField(row.disk) + "," + CsvField(row.name) + ","
        + CsvField(row.crc) + "," + CsvField(row.file) + "," + CsvField(row.entry) + "," + CsvField(row.note) + "\r\n";
}

void AddGameRows(std::string& csv, const char* kind, const std::vector<ReportGame>& games)
{
    for (const ReportGame& game : games) {
        for (const ReportDisk& disk : game.disks) {
            // Only rows of kind "incomplete" fill the note with "found" or "missing"; complete
            // rows leave it empty.
            const bool incomplete = std::string(kind) == "incomplete";
            AddRow(csv,
                { kind, game.name, std::to_string(disk.number), disk.known ? disk.known->name : std::string(),
                    data::CrcText(disk.crc), disk.found ? disk.found->file : std::string(),
                    disk.found ? disk.found->entry_path : std::string(),
                    incomplete ? (disk.found ? "found" : "missing") : "" });
        }
    }
}

} // namespace

std::string CollectionSummary(const CollectionReport& report)
{
    // The missing count is summed by MissingDisks over the incomplete games, and the last two
    // counts are the scan's totals.
    return "Summary: " + Count(report.complete.size(), "complete game", "complete games") + ", "
        + Count(report.incomplete.size(), "incomplete game", "incomplete games") + " ("
        + Count(report.MissingDisks(), "disk", "disks") + " missing), " + Count(report.outside.size(), "disk", "disks")
        + " of no game, " + Count(report.unknown.size(), "unknown file", "unknown files") + ", "
        + Count(report.duplicates.size(), "disk", "disks") + " found more than once, "
        + Count(report.unread.size(), "unreadable file", "unreadable files") + "; "
        + Count(report.disks_found, "disk", "disks") + " read from " + Count(report.files, "file", "files");
}

std::string CollectionReportText(const CollectionReport& report, bool list_complete)
{
    // What a collector acts on comes first: the summary, then the games to
    // complete and the files to mend, sort out or remove.
    std::string text = CollectionSummary(report) + "\n";
    IncompleteGames(text, report);
    UnreadFiles(text, report);
    UnknownFiles(text, report);
    Duplicates(text, report);
    OutsideDisks(text, report);
    if (list_complete)
        CompleteGames(text, report);
    return text;
}

std::string CollectionReportCsv(const CollectionReport& report)
{
    std::string csv;
    // The header goes through AddRow like any row. The rows follow the kinds' order, complete
    // through unreadable, which differs from the text's section order.
    AddRow(csv, { "kind", "game", "disk", "name", "crc", "file", "entry", "note" });
    AddGameRows(csv, "complete", report.complete);
    AddGameRows(csv, "incomplete", report.incomplete);
    for (const OutsideDisk& disk : report.outside) {
        // One row is written per copy, so an outside or duplicate disk with no copies writes no
        // row. The crc column takes each copy's own CRC.
        for (const FoundDisk* copy : disk.copies)
            AddRow(csv,
                { "no game", {}, {}, disk.known->name, data::CrcText(copy->crc), copy->file, copy->entry_path,
                    disk.reason });
    }
    for (const FoundDisk* file : report.unknown)
        AddRow(csv, { "unknown", {}, {}, {}, data::CrcText(file->crc), file->file, file->entry_path, {} });
    for (const DuplicateDisk& disk : report.duplicates) {
        for (const FoundDisk* copy : disk.copies)
            AddRow(csv, { "duplicate", {}, {}, disk.name, data::CrcText(copy->crc), copy->file, copy->entry_path, {} });
    }
    for (const UnreadFile& file : report.unread)
        AddRow(csv, { "unreadable", {}, {}, {}, {}, file.file, file.entry, file.reason });
    return csv;
}

} // namespace dat

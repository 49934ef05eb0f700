/*
 * Implements the report command: parses the command line, then reads the game database's lines,
 * the given DATs and the read-only rescan cache, scans the folder and matches what it holds into a
 * report. The database lines are read once and serve both the DATs' import reasons and the report.
 * The optional missing-disks DAT is written before anything is printed, so a failed write leaves
 * the output empty. DatError and IoError end the command with 1, and a bad command line gives 2
 * before any file is touched.
 */
#include "importer/ReportCommand.h"

#include "dat/CollectionFolder.h"
#include "dat/CollectionReport.h"
#include "dat/CollectionReportText.h"
#include "dat/DatDisks.h"
#include "dat/DatFile.h"
#include "dat/MissingDisksDat.h"
#include "data/GameEntry.h"
#include "data/IniStore.h"
#include "platform/IoError.h"
#include "scanner/ScanCache.h"

#include <cerrno>
#include <optional>
#include <ostream>

namespace importer {
namespace {

constexpr const char* USAGE
    = "usage: zarvo-dat report [--dat DAT]... [--csv] [--complete] [--missing-dat FILE] FOLDER\n";

struct CommandLine {
    std::vector<std::string> dats;
    bool csv = false;
    bool complete = false;
    std::string missing_dat;
    std::string folder;
};

/// Parses the arguments after "report"; the error text when they are wrong.
std::string ParseArguments(const std::vector<std::string>& args, CommandLine& command)
{
    // Every argument that is not an option lands here, and exactly one is required.
    std::vector<std::string> folders;
    bool options_ended = false;
    // Starts at 1 to skip the "report" word itself.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument counts as a folder, and after "--" so does one starting with "-".
        if (options_ended || arg.empty() || arg.front() != '-') {
            folders.push_back(arg);
        } else if (arg == "--") {
            options_ended = true;
        } else if (arg == "--csv") {
            command.csv = true;
        } else if (arg == "--complete") {
            command.complete = true;
        } else if (arg == "--dat" || arg == "--missing-dat") {
            // An option that takes a value fails when it is the last argument.
            if (i + 1 == args.size())
                return arg + " needs a value";
            // Each --dat adds a DAT, while a repeated --missing-dat keeps only the last one.
            if (arg == "--dat")
                command.dats.push_back(args[++i]);
            else
                command.missing_dat = args[++i];
        } else {
            return "unknown option " + arg;
        }
    }
    // For example "report a b" gives "more than one folder given".
    if (folders.size() != 1)
        return folders.empty() ? "no folder given" : "more than one folder given";
    command.folder = folders.front();
    return {};
}

/// What the DATs given say of their disks, and their names for a fixdat's header.
struct ReadDats {
    std::vector<dat::KnownDisk> known;
    std::string source_name; ///< the DATs' header names (their paths where they have none), joined by ", "
};

/// Reads the DATs at `paths`; the reasons why their games are not in the game
/// database whose store lines are `database_lines` are the import's.
ReadDats ReadAllDats(
    const std::vector<std::string>& paths, const std::vector<std::string>& database_lines, platform::FileSystem& files)
{
    ReadDats dats;
    std::vector<std::string> contents;
    contents.reserve(paths.size());
    for (const std::string& path : paths) {
        // A DAT that cannot be read ends the command with an IoError.
        const std::optional<std::string> bytes = files.ReadWholeFile(path);
        if (!bytes)
            throw platform::MakeIoError("read", path, ENOENT);
        contents.push_back(*bytes);
        const dat::DatFile file(path, *bytes);
        std::vector<dat::KnownDisk> of_dat = dat::KnownDisksOf(file);
        dats.known.insert(
            dats.known.end(), std::make_move_iterator(of_dat.begin()), std::make_move_iterator(of_dat.end()));
        // For example, a DAT named "Set A" then an unnamed "b.dat" give "Set A, b.dat".
        dats.source_name
            += (dats.source_name.empty() ? "" : ", ") + (file.Name().empty() ? path : std::string(file.Name()));
    }
    // With no DATs, the fixdat header names the game database file instead.
    if (dats.source_name.empty())
        dats.source_name = data::GAME_DATABASE_FILE;
    // Built after the loop from the kept contents, pairing each path with its bytes for the import
    // reasons.
    std::vector<dat::DatInput> inputs;
    for (std::size_t i = 0; i < paths.size(); ++i)
        inputs.push_back({ paths[i], contents[i] });
    dat::AddImportReasons(dats.known, inputs, database_lines);
    return dats;
}

} // namespace

int RunReportCommand(const std::vector<std::string>& args, const std::string& program_dir, platform::FileSystem& files,
    platform::ZipReader& zip, std::ostream& out, std::ostream& err, std::int64_t now_ns, platform::DmsUnpacker* dms)
{
    CommandLine command;
    if (const std::string problem = ParseArguments(args, command); !problem.empty()) {
        err << "zarvo-dat: " << problem << "\n" << USAGE;
        return 2;
    }
    try {
        std::string root = command.folder;
        // A missing path reports ENOENT, and an existing non-folder reports ENOTDIR.
        if (const std::optional<platform::FileStat> stat = files.Stat(root);
            !stat || stat->type != platform::FileType::Folder)
            throw platform::MakeIoError("read the folder", root, stat ? ENOTDIR : ENOENT);
        // The root is passed on ending in "/", so "games" becomes "games/".
        if (root.back() != '/')
            root += '/';
        std::vector<std::string> database_lines;
        data::IniStore(files, program_dir + data::GAME_DATABASE_FILE).ListAllLines(database_lines);
        const ReadDats dats = ReadAllDats(command.dats, database_lines, files);
        // Read only: what the report learns about changed files stays in memory.
        scanner::ScanCache cache = scanner::LoadScanCache(files, program_dir + scanner::SCAN_CACHE_FILE);

        // The cache lets unchanged files reuse their stored CRC-32s.
        const dat::CollectionFolder folder = dat::ReadCollectionFolder(files, zip, &cache, root, dms);
        const dat::CollectionReport report = dat::MakeCollectionReport(database_lines, dats.known, folder);
        if (!command.missing_dat.empty())
            files.ReplaceFile(command.missing_dat, dat::MissingDisksDat(report, { dats.source_name, now_ns }));
        // CSV ignores --complete, which only the text form uses.
        out << (command.csv ? dat::CollectionReportCsv(report) : dat::CollectionReportText(report, command.complete));
        return 0;
    } catch (const dat::DatError& error) {
        err << "zarvo-dat: " << error.what() << "\n";
    } catch (const platform::IoError& error) {
        err << "zarvo-dat: " << error.what() << "\n";
    }
    // Reached only through one of the two catch blocks.
    return 1;
}

} // namespace importer

#include "importer/ImportCommand.h"

#include "dat/DatFile.h"
#include "dat/ImportDats.h"
#include "dat/ImportReport.h"
#include "dat/KeptLines.h"
#include "data/GameEntry.h"
#include "data/IniStore.h"
#include "platform/IoError.h"
#include "platform/TemporaryFileName.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <ostream>

namespace importer {
namespace {

constexpr const char* USAGE = "usage: zarvo-dat import [--into FILE] [--config NN] [--verbose] DAT...\n";

struct CommandLine {
    std::string into;
    dat::ImportOptions options;
    bool verbose = false;
    std::vector<std::string> dats;
};

/// Parses the arguments after "import"; the error text when they are wrong.
std::string ParseArguments(const std::vector<std::string>& args, CommandLine& command)
{
    if (args.empty() || args.front() != "import")
        return "the commands are \"import\" and \"report\"";
    bool options_ended = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options_ended || arg.empty() || arg.front() != '-') {
            command.dats.push_back(arg);
        } else if (arg == "--") {
            options_ended = true;
        } else if (arg == "--verbose") {
            command.verbose = true;
        } else if (arg == "--into" || arg == "--config") {
            if (i + 1 == args.size())
                return arg + " needs a value";
            (arg == "--into" ? command.into : command.options.config) = args[++i];
        } else {
            return "unknown option " + arg;
        }
    }
    if (!dat::IsConfigNumber(command.options.config))
        return "--config " + command.options.config
            + " is no configuration number (00, 01, 02, 03, 04, 05, 11, 20, 50, 51 or 52)";
    if (command.dats.empty())
        return "no DAT file given";
    return {};
}

/// Removes the temporary files that imports into `into` left when they were killed
/// between writing and renaming: only names of the replace's own pattern (".",
/// the file's name, ".tmp-" and six letters or digits), and only files last
/// written before this process started, so that an import running beside this
/// one keeps its own.
void RemoveStaleTemporaries(platform::FileSystem& files, const std::string& into, std::int64_t started_ns)
{
    const std::size_t name_start = into.rfind('/') + 1; // npos + 1 is 0: a bare name
    const std::string folder = name_start == 0 ? std::string("./") : into.substr(0, name_start);
    platform::RemoveStaleTemporaryFiles(files, folder, into.substr(name_start), started_ns);
}

} // namespace

int RunImportCommand(const std::vector<std::string>& args, const std::string& program_dir, platform::FileSystem& files,
    std::ostream& out, std::ostream& err, std::int64_t started_ns)
{
    CommandLine command;
    if (const std::string problem = ParseArguments(args, command); !problem.empty()) {
        err << "zarvo-dat: " << problem << "\n" << USAGE;
        return 2;
    }
    if (command.into.empty())
        command.into = program_dir + data::GAME_DATABASE_FILE;
    try {
        std::vector<std::string> contents;
        for (const std::string& path : command.dats) {
            std::optional<std::string> bytes = files.ReadWholeFile(path);
            if (!bytes)
                throw platform::MakeIoError("read", path, ENOENT);
            contents.push_back(std::move(*bytes));
        }
        std::vector<dat::DatInput> dats;
        for (std::size_t i = 0; i < contents.size(); ++i)
            dats.push_back({ command.dats[i], contents[i] });
        RemoveStaleTemporaries(files, command.into, started_ns);
        const std::optional<std::string> old_bytes = files.ReadWholeFile(command.into);
        // Lines the rewrite would lose: the file is left as it is, for the user to mend.
        if (const std::optional<std::string> problem = old_bytes ? dat::LineNotKept(*old_bytes) : std::nullopt) {
            err << "zarvo-dat: " << command.into << ": " << *problem << "\n";
            err << "zarvo-dat: nothing was written\n";
            return 1;
        }
        std::vector<std::string> existing_lines;
        data::IniStore(files, command.into).ListAllLines(existing_lines);

        const dat::ImportResult result = dat::ImportDats(dats, existing_lines, command.options);
        // Nothing new: the file is left alone, its time included.
        const bool unchanged = old_bytes && result.database == *old_bytes;
        if (!unchanged)
            files.ReplaceFile(command.into, result.database);
        out << dat::ReportText(result.report, command.verbose);
        out << (unchanged ? "Unchanged: " : "Written: ") << command.into << "\n";
        return 0;
    } catch (const dat::DatError& error) {
        err << "zarvo-dat: " << error.what() << "\n";
    } catch (const platform::IoError& error) {
        err << "zarvo-dat: " << error.what() << "\n";
    }
    err << "zarvo-dat: nothing was written\n";
    return 1;
}

} // namespace importer

#include "importer/ImportCommand.h"

#include "dat/ImportDats.h"
#include "dat/ImportReport.h"
#include "dat/ReadDat.h"
#include "data/GameEntry.h"
#include "data/IniStore.h"
#include "data/ReplaceFile.h"
#include "platform/IoError.h"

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
        return "the only command is \"import\"";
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

std::string ReadWholeFile(platform::FileSystem& files, const std::string& path)
{
    const std::unique_ptr<platform::InputFile> file = files.OpenRead(path);
    std::string bytes;
    unsigned char buffer[65536];
    while (const std::size_t got = file->Read(buffer, sizeof buffer))
        bytes.append(reinterpret_cast<const char*>(buffer), got);
    return bytes;
}

} // namespace

int RunImportCommand(const std::vector<std::string>& args, const std::string& program_dir, platform::FileSystem& files,
    std::ostream& out, std::ostream& err)
{
    CommandLine command;
    if (const std::string problem = ParseArguments(args, command); !problem.empty()) {
        err << "zarvo-dat: " << problem << "\n" << USAGE;
        return 2;
    }
    if (command.into.empty())
        command.into = program_dir + data::GAME_DATABASE_FILE;
    try {
        std::vector<dat::DatInput> dats;
        for (const std::string& path : command.dats)
            dats.push_back({ path, ReadWholeFile(files, path) });
        const bool exists = files.IsFile(command.into);
        const std::string old_bytes = exists ? ReadWholeFile(files, command.into) : std::string();
        std::vector<std::string> existing_lines;
        data::IniStore(command.into).ListAllLines(existing_lines);

        const dat::ImportResult result = dat::ImportDats(dats, existing_lines, command.options);
        // Nothing new: the file is left alone, its time included.
        if (!exists || result.database != old_bytes)
            data::ReplaceFile(command.into, result.database);
        out << dat::ReportText(result.report, command.verbose);
        out << (exists && result.database == old_bytes ? "Unchanged: " : "Written: ") << command.into << "\n";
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

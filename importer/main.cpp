/*
 * Entry point: records the start time, finds the program's folder and sends the arguments to the
 * report or the import command, returning its exit code.
 */
#include "importer/ImportCommand.h"
#include "importer/ReportCommand.h"
#include "platform/linux/LibzipReader.h"
#include "platform/linux/PosixFileSystem.h"
#include "platform/linux/XdmsUnpacker.h"

#include <chrono>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    // Temporary files older than this are left by an import that no longer runs.
    const std::int64_t started_ns
        = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
    // The game database lies beside the program, like the launcher's.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    // If the executable's path cannot be resolved, the current folder stands in for it.
    const std::string program_dir = error ? std::string("./") : program.parent_path().string() + "/";
    platform::linux_desktop::PosixFileSystem files;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Only a first argument of exactly "report" picks the report; anything else, no arguments
    // included, goes to import.
    if (!args.empty() && args.front() == "report") {
        platform::linux_desktop::LibzipReader zip;
        const auto dms = platform::linux_desktop::XdmsUnpacker::IfInstalled();
        return importer::RunReportCommand(args, program_dir, files, zip, std::cout, std::cerr, started_ns, dms.get());
    }
    return importer::RunImportCommand(args, program_dir, files, std::cout, std::cerr, started_ns);
}

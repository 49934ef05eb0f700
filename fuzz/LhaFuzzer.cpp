// Reads any bytes as a WHDLoad game's LHA archive and unpacks it as a start
// does, into a scratch game folder that is removed again after each input.
#include "fuzz/MemoryFile.h"
#include "launcher/UnpackGameArchive.h"
#include "platform/linux/LhasaReader.h"
#include "platform/linux/PosixFileSystem.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string MakeTargetFolder()
{
    char pattern[] = "/tmp/zarvo-lha-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        std::abort();
    return pattern;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static fuzzing::MemoryFile file;
    static const std::string target = MakeTargetFolder();
    static platform::linux_desktop::PosixFileSystem files;
    file.Fill(data, size);
    platform::linux_desktop::LhasaReader reader;
    const std::string game_folder = target + "/game";
    try {
        // Smaller limits than a start's keep each input quick; the checks are the same.
        launcher::UnpackGameArchive(files, reader, file.Path(), game_folder, { 4 << 20, 16 << 20, 1000 });
    } catch (const launcher::UnpackError&) {
        // Refusing a damaged or hostile archive is the expected outcome.
    }
    if (files.Stat(game_folder) && !launcher::DeleteFolderTree(files, game_folder))
        std::abort();
    return 0;
}

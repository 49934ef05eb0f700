#include "launcher/GameDisks.h"

#include "data/EmulatorContract.h"

#include <algorithm>

namespace launcher {
namespace {

/// A disk value names an existing file, itself or (for an archive reference) by
/// the text after its first "*"; a zipped disk is judged by its archive alone.
bool IsResolved(platform::FileSystem& files, const std::string& value)
{
    const std::size_t star = value.find('*');
    return files.IsFile(star == std::string::npos ? value : value.substr(star + 1));
}

} // namespace

GameDisks ResolveGameDisks(const data::IniStore& game_db, const data::IniStore& collection, platform::FileSystem& files,
    const std::string& section_letter, const std::string& game_name)
{
    GameDisks game;
    game.entry = game_db.ReadValue(section_letter, game_name, "0");

    std::string first = collection.ReadValue(section_letter, game_name, "");
    if (!IsResolved(files, first))
        first = collection.ReadValue(section_letter, data::DiskKey(game_name, 1), "");
    game.archives.push_back(data::SplitArchiveReference(first));
    game.values.push_back(std::move(first));
    game.resolved = 1;

    // Any entry but a single disk's has its disk keys read up to the fourth, as
    // the drives always were, and a larger game's up to its last disk.
    const int last_disk
        = game.entry.size() == data::EntryLength(1) ? 1 : std::max(data::DRIVE_COUNT, data::DiskCount(game.entry));
    for (int disk = 2; disk <= last_disk; ++disk) {
        std::string value = collection.ReadValue(section_letter, data::DiskKey(game_name, disk), "");
        const bool resolved = IsResolved(files, value);
        game.archives.push_back(resolved ? data::SplitArchiveReference(value) : std::nullopt);
        game.values.push_back(std::move(value));
        if (!resolved)
            break;
        game.resolved = disk;
    }
    game.config_number = data::ConfigNumber(game.entry);
    return game;
}

void ExtractZippedDisks(platform::ZipReader& zip, platform::Dialogs& dialogs, const std::string& app_dir,
    const std::string& game_name, GameDisks& game, platform::Label& status)
{
    const std::string scratch_folder = app_dir + data::SCRATCH_FOLDER + "/";
    std::vector<std::string> target_names; ///< the files this attempt extracted
    for (std::size_t disk = 0; disk < game.archives.size(); ++disk) {
        const std::optional<data::ArchiveReference>& reference = game.archives[disk];
        if (!reference)
            continue;
        int number = 0;
        try {
            number = data::ParseDecimal(game.config_number);
        } catch (const std::invalid_argument&) {
            throw ConfigNumberError("The configuration number \"" + game.config_number + "\" of the game \"" + game_name
                + "\" is not a number, so the game cannot be started.");
        }
        if (number < 1) {
            status.SetText("Status: no config availible !");
            continue;
        }
        // An archive can hold several entries of one bare name (disk1/game.adf,
        // disk2/game.adf): the disk's CRC-32 in the game's entry picks the right
        // one, and a name already taken by an earlier disk gets a prefix, so
        // that each disk gets its own file.
        const int disk_number = static_cast<int>(disk) + 1;
        std::string target_name = reference->entry_name;
        while (std::find(target_names.begin(), target_names.end(), target_name) != target_names.end())
            target_name = std::to_string(disk_number) + "_" + target_name;
        target_names.push_back(target_name);
        const std::string problem = zip.Extract({ reference->archive_path, reference->entry_name,
            data::DiskCrc(game.entry, disk_number), scratch_folder, target_name });
        if (!problem.empty())
            dialogs.ShowMessage(problem);
        game.values[disk] = scratch_folder + target_name;
    }
}

DiskPaths DrivePaths(const GameDisks& game)
{
    DiskPaths paths;
    for (std::size_t drive = 0; drive < paths.size() && drive < game.values.size(); ++drive)
        paths[drive] = game.values[drive];
    return paths;
}

std::string DriveCount(const GameDisks& game)
{
    return game.resolved > 0 ? std::to_string(std::min(game.resolved, data::DRIVE_COUNT)) : std::string();
}

std::vector<std::string> SwapList(const GameDisks& game)
{
    if (data::DiskCount(game.entry) <= data::DRIVE_COUNT)
        return {};
    return std::vector<std::string>(game.values.begin(), game.values.begin() + game.resolved);
}

} // namespace launcher

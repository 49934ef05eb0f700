#include "launcher/GameDisks.h"

#include "data/EmulatorContract.h"

#include <algorithm>
#include <vector>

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
    const std::string& entry = game.entry;

    game.disks[0] = collection.ReadValue(section_letter, game_name, "");
    if (!IsResolved(files, game.disks[0]))
        game.disks[0] = collection.ReadValue(section_letter, data::DiskKey(game_name, 1), "");
    game.archives[0] = data::SplitArchiveReference(game.disks[0]);
    game.drive_count = 1;

    if (entry.size() != 15) {
        for (int disk = 2; disk <= 4; ++disk) {
            std::string& value = game.disks[static_cast<std::size_t>(disk - 1)];
            value = collection.ReadValue(section_letter, data::DiskKey(game_name, disk), "");
            if (!IsResolved(files, value))
                break;
            game.archives[static_cast<std::size_t>(disk - 1)] = data::SplitArchiveReference(value);
            game.drive_count = disk;
        }
    }
    game.config_number = data::ConfigNumber(entry);
    return game;
}

void ExtractZippedDisks(platform::ZipReader& zip, platform::Dialogs& dialogs, const std::string& app_dir,
    const std::string& game_name, GameDisks& game, platform::Label& status)
{
    const std::string scratch_folder = app_dir + data::SCRATCH_FOLDER + "/";
    std::vector<std::string> target_names; ///< the files this attempt extracted
    for (std::size_t disk = 0; disk < 4; ++disk) {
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
        // that each drive gets its own disk.
        const int drive = static_cast<int>(disk) + 1;
        std::string target_name = reference->entry_name;
        while (std::find(target_names.begin(), target_names.end(), target_name) != target_names.end())
            target_name = std::to_string(drive) + "_" + target_name;
        target_names.push_back(target_name);
        const std::string problem = zip.Extract({ reference->archive_path, reference->entry_name,
            data::DiskCrc(game.entry, drive), scratch_folder, target_name });
        if (!problem.empty())
            dialogs.ShowMessage(problem);
        game.disks[disk] = scratch_folder + target_name;
    }
}

} // namespace launcher

#include "launcher/LaunchDriver.h"

#include "data/EmulatorContract.h"
#include "data/GameEntry.h"
#include "form/RequireOpenStores.h"
#include "launcher/StartEmulator.h"
#include "launcher/WriteEmulatorConfig.h"

#include <algorithm>
#include <array>
#include <optional>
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

/// The disks, drive count and configuration number of one attempt.
struct ResolvedGame {
    std::string entry; ///< the game's entry in the database
    DiskPaths disks;
    /// The archive of each disk that lies zipped, for the disks the game uses.
    std::array<std::optional<data::ArchiveReference>, 4> archives;
    int drive_count = 0; ///< 0 when no game was selected
    std::string config_number;
};

// The list's single selection stands for the original walk over every selected item.
void ResolveSelectedGame(const data::IniStore& game_db, const data::IniStore& collection, platform::FileSystem& files,
    const std::string& section_letter, const std::string& game_name, ResolvedGame& game)
{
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
}

void ExtractZippedDisks(platform::ZipReader& zip, platform::Dialogs& dialogs, const std::string& app_dir,
    const std::string& game_name, ResolvedGame& game, platform::Label& status)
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

} // namespace

void LaunchSelectedGame(
    catalogue::Form& form, const std::string& section_letter, platform::CheckListBox& list, platform::Label& status)
{
    catalogue::FormState& state = form.state;
    // Only a box shown while an attempt runs lets another request in; starting a
    // second game behind the first would only meet the first one's emulator.
    if (state.launch_running)
        return;
    const catalogue::ScopedFlag running(state.launch_running);

    if (form.services.windows->WindowClassExists(data::EMULATOR_WINDOW_CLASS)) {
        form.services.dialogs->ShowMessage(EMULATOR_RUNNING_MESSAGE);
        return;
    }

    platform::FileSystem& files = *form.services.files;
    ResolvedGame game;
    const int selected = list.SelectedIndex();
    const std::string game_name = selected >= 0 ? list.Text(selected) : std::string();
    if (selected >= 0) {
        catalogue::RequireOpenStores(form);
        ResolveSelectedGame(*state.game_db, *state.collection, files, section_letter, game_name, game);
    }

    ExtractZippedDisks(*form.services.zip, *form.services.dialogs, state.app_dir, game_name, game, status);
    if (game.config_number.empty())
        status.SetText("Status: no game selectet !");
    if (game.config_number == data::NO_CONFIG_NUMBER)
        status.SetText("Status: no config availible !");

    const bool fullscreen = form.controls.radio_button2 != nullptr && form.controls.radio_button2->IsChecked();
    const std::string drive_count = game.drive_count > 0 ? std::to_string(game.drive_count) : std::string();
    const ConfigWorkspace workspace { state.app_dir, state.memo1, state.memo2 };
    if (WriteEmulatorConfig(files, workspace, game.config_number, game.disks, drive_count, fullscreen, status))
        StartEmulator({ *form.services.shell, *form.services.clock, files, *form.controls.window }, workspace);
}

} // namespace launcher

/*
 * Runs one launch attempt for a letter page. It refuses while another attempt or the emulator is
 * running, then resolves and unzips the selected game's disks, prepares the launch media, writes
 * the configuration and starts the emulator. The launch_running flag is held by a ScopedFlag, so
 * it clears however the attempt ends, exceptions included. The messages for no selection or no
 * configuration do not end the attempt; only missing media or a failed configuration write stops
 * it before the start.
 */
#include "window/LaunchDriver.h"

#include "data/EmulatorContract.h"
#include "launcher/GameDisks.h"
#include "launcher/StartEmulator.h"
#include "launcher/WhdloadStart.h"
#include "launcher/WriteEmulatorConfig.h"
#include "window/RequireOpenStores.h"

namespace window {

void LaunchSelectedGame(
    Form& form, const std::string& section_letter, platform::CheckListBox& list, platform::Label& status)
{
    FormState& state = form.state;
    // Only a box shown while an attempt runs lets another request in; starting a
    // second game behind the first would only meet the first one's emulator.
    if (state.launch_running)
        return;
    // The flag is set after the check above, so a request that is turned away never clears the
    // running attempt's flag.
    const ScopedFlag running(state.launch_running);

    if (form.services.windows->WindowClassExists(data::EMULATOR_WINDOW_CLASS)) {
        form.services.dialogs->ShowMessage(EMULATOR_RUNNING_MESSAGE);
        return;
    }

    platform::FileSystem& files = *form.services.files;
    launcher::GameDisks game;
    const int selected = list.SelectedIndex();
    // With no selection the game name is empty and `game` keeps its default values, so the steps
    // below still run for an empty game.
    const std::string game_name = selected >= 0 ? list.Text(selected) : std::string();
    // The list's single selection stands for a walk over every selected item.
    if (selected >= 0) {
        // The stores are checked only when a game is selected, because only then are they read.
        RequireOpenStores(form);
        game = launcher::ResolveGameDisks(*state.game_db, *state.collection, files, section_letter, game_name);
    }

    launcher::ExtractZippedDisks(*form.services.zip, *form.services.dialogs, state.app_dir, game_name, game, status);
    if (game.config_number.empty())
        status.SetText("Status: no game selectet !");
    if (game.config_number == data::NO_CONFIG_NUMBER)
        status.SetText("Status: no config availible !");

    // When the radio button is missing, the game starts in windowed mode.
    const bool fullscreen = form.controls.radio_button2 != nullptr && form.controls.radio_button2->IsChecked();
    const launcher::ConfigWorkspace workspace { state.app_dir, state.memo1, state.memo2 };
    const std::optional<launcher::LaunchMedia> media
        = launcher::PrepareLaunchMedia({ files, *form.services.lha, *form.services.dialogs }, state.app_dir, game_name,
            game.config_number, launcher::DrivePaths(game));
    if (!media)
        return;
    // The emulator starts only when the configuration was written.
    if (launcher::WriteEmulatorConfig(files, workspace, game.config_number, media->disks, launcher::DriveCount(game),
            fullscreen, status, media->hard_drive_lines, launcher::SwapList(game)))
        launcher::StartEmulator(
            { *form.services.shell, *form.services.clock, files, *form.controls.window }, workspace);
}

} // namespace window

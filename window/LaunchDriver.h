#pragma once

#include "window/Form.h"

#include <string>

namespace window {

/// The refusal shown while the emulator runs.
inline constexpr const char* EMULATOR_RUNNING_MESSAGE = "WinUAE allready startet ! ... close it or resume your play ;)";

/// Starts the game selected in `list` of the page with `section_letter`: refuses
/// with a message box while the emulator runs, resolves the disks from the
/// collection (launcher/GameDisks.h), extracts zipped ones into "ziptmp", writes "tmp.uae"
/// with the first four in the drives and, for a larger game, all of them in the
/// swap list, and starts
/// the emulator; every other outcome goes to `status`. Extraction problems are
/// shown in a message box and the launch goes on. A request while an attempt
/// runs is ignored. Throws launcher::ConfigNumberError, and what
/// WriteEmulatorConfig throws.
void LaunchSelectedGame(
    Form& form, const std::string& section_letter, platform::CheckListBox& list, platform::Label& status);

} // namespace window

#pragma once

#include "form/Form.h"

#include <stdexcept>
#include <string>

namespace launcher {

/// The refusal shown while the emulator runs.
inline constexpr const char* EMULATOR_RUNNING_MESSAGE = "WinUAE allready startet ! ... close it or resume your play ;)";

/// The selected game's configuration number is not a decimal number, met when one
/// of its disks is to be extracted; the attempt ends there.
class ConfigNumberError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// Starts the game selected in `list` of the page with `section_letter`: refuses
/// with a message box while the emulator runs, resolves the disks from the
/// collection, extracts zipped ones into "ziptmp", writes "tmp.uae" and starts
/// the emulator; every other outcome goes to `status`. Extraction problems are
/// shown in a message box and the launch goes on. A request while an attempt
/// runs is ignored. Throws ConfigNumberError (see there), and what
/// WriteEmulatorConfig throws.
void LaunchSelectedGame(
    catalogue::Form& form, const std::string& section_letter, platform::CheckListBox& list, platform::Label& status);

} // namespace launcher

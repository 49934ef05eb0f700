#pragma once

#include "window/Form.h"

namespace window {

/// Reads the installed emulator's version, shows the outcome in `Label6` and, when
/// the release is missing or another one, disables the 27 start buttons and lists.
/// Returns whether the emulator is usable.
bool CheckEmulatorInstallation(Form& form);

} // namespace window

#pragma once

#include "form/Form.h"

namespace app {

/// Reads the installed emulator's version, shows the outcome in `Label6` and, when
/// the release is missing or another one, disables the 27 start buttons and lists.
/// Returns whether the emulator is usable.
bool CheckEmulatorInstallation(catalogue::Form& form);

} // namespace app

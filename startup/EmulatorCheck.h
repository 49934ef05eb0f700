#pragma once

#include "form/Form.h"

namespace app {

/// The one emulator release whose configuration format the launcher writes.
inline constexpr const char* EXPECTED_EMULATOR_VERSION = "WinUAE 0.8.17, Release 3";

/// Reads the installed emulator's version, shows the outcome in `Label6` and, when
/// the release is missing or another one, disables the 27 start buttons and lists.
/// Returns whether the emulator is usable.
bool CheckEmulatorInstallation(catalogue::Form& form);

}  // namespace app

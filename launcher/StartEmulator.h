#pragma once

#include "form/Form.h"

namespace launcher {

/// How long the emulator gets to read "tmp.uae" before it is deleted.
inline constexpr int EMULATOR_READ_WAIT_MS = 10000;

/// Has the desktop open the program folder's "tmp.uae" with the emulator,
/// minimises the window, waits blocking, returns the working copy to the
/// pristine template and deletes the file. Reports nothing; never throws on its own.
void StartEmulator(catalogue::Form& form);

} // namespace launcher

#pragma once

#include "launcher/WriteEmulatorConfig.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/MainWindow.h"
#include "platform/Shell.h"

namespace launcher {

/// How long the emulator gets to read "tmp.uae" before it is deleted.
inline constexpr int EMULATOR_READ_WAIT_MS = 10000;

/// What the emulator's start works with.
struct StartServices {
    platform::Shell& shell;
    platform::Clock& clock;
    platform::FileSystem& files;
    platform::MainWindow& window; ///< minimised once the emulator is asked for
};

/// Has the desktop open the program folder's "tmp.uae" with the emulator,
/// minimises the window, waits blocking, returns the working copy to the
/// pristine template and deletes the file. Reports nothing; never throws on its own.
void StartEmulator(const StartServices& services, const ConfigWorkspace& workspace);

} // namespace launcher

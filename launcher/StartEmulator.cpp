#include "launcher/StartEmulator.h"

#include "data/EmulatorContract.h"

namespace launcher {

void StartEmulator(const StartServices& services, const ConfigWorkspace& workspace)
{
    const std::string config_path = workspace.app_dir + data::CONFIG_FILE;
    services.shell.OpenFile(config_path);
    services.window.Minimize();
    services.clock.Sleep(EMULATOR_READ_WAIT_MS);
    workspace.memo1 = workspace.memo2;
    // Not examined: a file that stays is replaced by the next launch.
    services.files.DeleteFile(config_path);
}

} // namespace launcher

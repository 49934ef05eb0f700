#include "launcher/StartEmulator.h"

#include "data/EmulatorContract.h"
#include "launcher/WriteEmulatorConfig.h"

namespace launcher {

void StartEmulator(catalogue::Form& form)
{
    const std::string config_path = form.state.app_dir + data::CONFIG_FILE;
    form.services.shell->OpenFile(config_path);
    form.controls.window->Minimize();
    form.services.clock->Sleep(EMULATOR_READ_WAIT_MS);
    form.state.memo1 = form.state.memo2;
    // Not examined: a file that stays is replaced by the next launch.
    form.services.files->DeleteFile(config_path);
}

} // namespace launcher

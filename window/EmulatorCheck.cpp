/*
 * Compares the installed emulator's version with the one release the launcher accepts and shows
 * the outcome in the version label. It disables every letter page's start button and list unless
 * the stored value is text that matches that release exactly.
 */
#include "window/EmulatorCheck.h"

#include "data/EmulatorContract.h"

namespace window {

bool CheckEmulatorInstallation(Form& form)
{
    const platform::InstalledVersion installed = form.services.version->ReadVersion();
    platform::Label& label6 = *form.controls.label6;

    bool usable = false;
    if (!installed.exists) {
        label6.SetWarningBackground(true);
        label6.SetText("WinUAE not correctly installed !\r... please reinstall WinUAE!");
    } else if (installed.is_text && installed.text == data::ACCEPTED_EMULATOR_RELEASE) {
        label6.SetText(data::ACCEPTED_EMULATOR_RELEASE);
        usable = true;
    } else {
        // A value that holds no text is another release too, not a failed start-up.
        label6.SetWarningBackground(true);
        label6.SetText("WinUAE is installed but ...\r... not supported VERSION !");
    }

    if (!usable) {
        for (const LetterPageControls& page : form.controls.pages) {
            page.start->SetEnabled(false);
            page.list->SetEnabled(false);
        }
    }
    return usable;
}

} // namespace window

/*
 * The second button opens the home page, and the hot key shows its message.
 */
#include "window/SideFeatures.h"

namespace window {

void Button2Click(Form& form)
{
    form.services.shell->OpenAddress(HOME_PAGE_ADDRESS);
}

void LMDGlobalHotKey1KeyDown(Form& form)
{
    form.services.dialogs->ShowInformationAbortIgnore(HOT_KEY_MESSAGE);
}

} // namespace window

/*
 * Window handlers that open the home page address and show the hot-key message box.
 */
#include "startup/SideFeatures.h"

namespace app {

void Button2Click(catalogue::Form& form)
{
    form.services.shell->OpenAddress(HOME_PAGE_ADDRESS);
}

void LMDGlobalHotKey1KeyDown(catalogue::Form& form)
{
    form.services.dialogs->ShowInformationAbortIgnore(HOT_KEY_MESSAGE);
}

} // namespace app

/*
 * Handles the window closing: it stops any scan and closes both stores once.
 */
#include "window/Shutdown.h"

namespace window {

void FormClose(Form& form)
{
    FormState& state = form.state;
    // Set before the closed check, so every close call requests a stop.
    state.stop_requested = true;
    if (state.closed)
        return;
    state.closed = true;
    if (state.game_db)
        state.game_db->Close();
    if (state.collection)
        state.collection->Close();
}

} // namespace window

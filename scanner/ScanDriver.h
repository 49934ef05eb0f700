#pragma once

#include "form/Form.h"

namespace scanner {

/// "Scan new !": asks for a folder, rebuilds the collection from every disk image
/// and zip entry found below it and below the folders of earlier scans, and
/// refills the 27 lists. Stops early, restoring the buttons and the cursor, when
/// the window closes meanwhile (FormState::stop_requested) or an error propagates.
void Button1Click(catalogue::Form& form);

} // namespace scanner

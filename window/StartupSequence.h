#pragma once

#include "window/Form.h"

#include <string>

namespace window {

/// The window's first activation: program folder, stores, "ziptmp" and "pic",
/// scratch folder emptied, emulator check, `boxcrc`, the 27 lists filled and
/// prepared, the configuration template. Later calls do nothing. An error ends
/// the sequence at its step and propagates to the caller's error box.
void FormActivate(Form& form);

/// Deletes every plain file in `folder` (ending in "/") whose name matches `mask`;
/// sub-folders and their files stay, failures are ignored.
void DeleteMatchingFiles(platform::FileSystem& files, const std::string& folder, const std::string& mask);

} // namespace window

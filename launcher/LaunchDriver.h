#pragma once

#include "catalogue/Form.h"

#include <string>

namespace launcher {

/// Starts the game selected in `list` of the page with `section_letter`: refuses
/// while the emulator runs, resolves and extracts its disks, writes "tmp.uae" and
/// starts the emulator; every other outcome goes to `status`. A request while an
/// attempt runs is ignored.
void LaunchSelectedGame(catalogue::Form& form, const std::string& section_letter,
                        platform::CheckListBox& list, platform::Label& status);

}  // namespace launcher

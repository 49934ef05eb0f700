#pragma once

#include "window/Form.h"

#include <string>

namespace window {

/// `boxaClick` and its siblings: the selection of page `page`'s list changed.
void ListClick(Form& form, int page);
/// `boxaClickCheck` and its siblings: the user toggled the tick of the selected
/// item; the tick is put back, so ticks never change by hand.
void ListClickCheck(Form& form, int page);
/// `boxaDblClick` and its siblings: starts the selected game.
void ListDblClick(Form& form, int page);
/// `Button4Click` and its siblings: starts the selected game.
void StartButtonClick(Form& form, int page);

/// Shows the screenshot of the selected game of `list` (or the default picture)
/// in `picture`; nothing when no item is selected. Throws when the file exists
/// but cannot be decoded.
void ShowScreenshot(
    Form& form, const std::string& section_letter, platform::CheckListBox& list, platform::Picture& picture);

} // namespace window

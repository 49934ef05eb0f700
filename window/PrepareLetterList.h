#pragma once

#include "window/Form.h"

#include <string>
#include <vector>

namespace window {

/// Turns the raw collection keys of `list` into one item per game: multi-disk keys
/// merged into the game name (the last disk's key renamed, the others removed),
/// ticks for games with a configuration number above zero, and rewrites the
/// summary line with the item count of all 27 lists. Keys are resolved by
/// data::ResolveCollectionKey: a single-disk game's whole name first, so that
/// names such as "1943" keep their last digit, then one or two disk digits. A listed game whose configuration number is
/// not a decimal number stays unticked; the result names each such game, the database file and the bad text, one
/// message per game in the list's order.
std::vector<std::string> PrepareLetterList(Form& form, platform::CheckListBox& list, const std::string& section_letter);

/// Empties the 27 letter lists and fills them with the keys of the collection's
/// sections "#", "a" .. "z" (found without case).
void FillLetterLists(Form& form);

/// Runs PrepareLetterList on the 27 lists in PREPARE_ORDER, then shows the games
/// whose configuration number is not a number, if any, in one error box.
void PrepareAllLetterLists(Form& form);

/// "YOU have " n " of " s " supportet games (if a game checked = you can play it) !"
std::string SummaryLine(int listed_games, const std::string& supported_games);

} // namespace window

#pragma once

#include "window/Form.h"

namespace window {

/// The window closes: releases the game database, then the collection (each saved
/// first if it changed). A running scan is told to stop first.
void FormClose(Form& form);

} // namespace window

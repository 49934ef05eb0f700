#pragma once

#include "form/Form.h"

namespace app {

/// The window closes: releases the game database, then the collection (each saved
/// first if it changed). A running scan is told to stop first.
void FormClose(catalogue::Form& form);

} // namespace app

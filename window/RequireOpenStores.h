#pragma once

#include "window/Form.h"

namespace window {

/// Throws std::runtime_error naming the data file when the game database or the
/// collection file is not open, as after a start-up that failed to read one:
/// handlers call it before they touch either store, so that nothing is read from
/// or written to a store that does not hold the file.
void RequireOpenStores(const Form& form);

} // namespace window

#pragma once

#include "window/Form.h"

namespace window {

/// The author's home page: the caption of `Button2` and the address it opens.
inline constexpr const char* HOME_PAGE_ADDRESS = "https://zarvo.example.org/";

/// The hot-key message: four lines joined by CR.
inline constexpr const char* HOT_KEY_MESSAGE = "OHH you have found the Secret HotKEY ...\r"
                                               "but i use it for coding of new features...\r"
                                               "wait for the next releases to see for what...\r"
                                               "..... with friendly greets ..... DRUSK";

/// Opens the home page in the desktop's web browser.
void Button2Click(Form& form);

/// The Pause hot key was pressed anywhere: shows HOT_KEY_MESSAGE.
void LMDGlobalHotKey1KeyDown(Form& form);

} // namespace window

#pragma once

#include "platform/WindowQuery.h"

namespace platform::linux_desktop {

/// Looks for a top-level X11 window whose WM_CLASS class or instance equals the
/// class name: the window manager's client list, the root window's children and
/// their children (a reparenting window manager puts clients inside frames).
/// Opens its own display connection per query; without a display the answer is
/// false. Never throws.
class X11WindowQuery : public WindowQuery {
public:
    bool WindowClassExists(const std::string& window_class) override;
};

} // namespace platform::linux_desktop

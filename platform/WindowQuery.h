#pragma once

#include <string>

namespace platform {

/// Asks the desktop about other programs' windows.
class WindowQuery {
public:
    virtual ~WindowQuery() = default;

    /// Whether a top-level window of the given class exists; false without a desktop.
    virtual bool WindowClassExists(const std::string& window_class) = 0;
};

} // namespace platform

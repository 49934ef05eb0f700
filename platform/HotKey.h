#pragma once

#include <functional>

namespace platform {

/// A system-wide hot key, held from construction to destruction; where the
/// desktop refuses it the program runs without it.
class HotKey {
public:
    virtual ~HotKey() = default;

    /// Whether the key is registered with the desktop.
    virtual bool Registered() const = 0;
};

} // namespace platform

#pragma once

#include <chrono>

namespace platform {

/// Time as the logic needs it: a blocking wait on the user-interface thread, and
/// the time that has passed between two moments.
class Clock {
public:
    virtual ~Clock() = default;

    /// Blocks the calling thread; the window handles no input meanwhile.
    virtual void Sleep(int milliseconds) = 0;
    /// The current moment of a clock that never goes back; only differences between
    /// two moments mean anything.
    virtual std::chrono::steady_clock::time_point Now() = 0;
};

} // namespace platform

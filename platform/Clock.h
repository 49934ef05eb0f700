#pragma once

namespace platform {

/// Time as the logic needs it: a blocking wait on the user-interface thread.
class Clock {
public:
    virtual ~Clock() = default;

    /// Blocks the calling thread; the window handles no input meanwhile.
    virtual void Sleep(int milliseconds) = 0;
};

} // namespace platform

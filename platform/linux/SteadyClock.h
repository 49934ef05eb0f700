#pragma once

#include "platform/Clock.h"

#include <thread>

namespace platform::linux_desktop {

/// The real clock for programs without a window (benchmarks, tools): the
/// standard library's sleep and monotonic clock.
class SteadyClock : public Clock {
public:
    void Sleep(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
    std::chrono::steady_clock::time_point Now() override { return std::chrono::steady_clock::now(); }
};

} // namespace platform::linux_desktop

#pragma once

#include "scanner/ScanProgress.h"

#include <chrono>
#include <future>
#include <type_traits>
#include <utility>

namespace scanner {

/// How long the window's thread waits for work on another thread before it
/// processes its events again.
inline constexpr std::chrono::milliseconds EVENT_INTERVAL { 10 };

/// Runs `work` on a thread of its own while the calling thread, the window's,
/// processes its events through `progress` every EVENT_INTERVAL and calls
/// `after_events` after each time, until `progress` asks to stop; returns what
/// `work` returns, or throws what it throws, once it has ended. `work` must not
/// touch the window.
template <typename Work, typename AfterEvents>
std::invoke_result_t<Work> RunWhilePumping(ScanProgress& progress, Work&& work, AfterEvents&& after_events)
{
    auto running = std::async(std::launch::async, std::forward<Work>(work));
    while (running.wait_for(EVENT_INTERVAL) != std::future_status::ready) {
        // A window that is closing takes no more events: the work ends on its own.
        if (progress.StopRequested()) {
            running.wait();
            break;
        }
        progress.ProcessEvents();
        after_events();
    }
    return running.get();
}

/// RunWhilePumping with nothing to do after the events.
template <typename Work> std::invoke_result_t<Work> RunWhilePumping(ScanProgress& progress, Work&& work)
{
    return RunWhilePumping(progress, std::forward<Work>(work), [] {});
}

} // namespace scanner

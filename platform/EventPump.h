#pragma once

namespace platform {

/// Lets the user interface handle its pending events (repaints, clicks, keys).
class EventPump {
public:
    virtual ~EventPump() = default;

    virtual void ProcessEvents() = 0;
};

} // namespace platform

#pragma once

namespace platform {

/// The progress bar at the bottom of the window; it prints its percentage.
class Gauge {
public:
    virtual ~Gauge() = default;

    virtual int MaxValue() const = 0;
    virtual void SetMaxValue(int max_value) = 0;
    virtual int Progress() const = 0;
    /// Clamps `progress` to 0 .. MaxValue and repaints at once when the shown
    /// percentage changes.
    virtual void SetProgress(int progress) = 0;
};

} // namespace platform

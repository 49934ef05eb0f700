#pragma once

namespace platform {

/// Anything the logic only enables or disables: push buttons.
class Button {
public:
    virtual ~Button() = default;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

/// A radio button or check box that the logic reads.
class Option {
public:
    virtual ~Option() = default;

    virtual bool IsChecked() const = 0;
};

} // namespace platform

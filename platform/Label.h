#pragma once

#include <string>

namespace platform {

/// A one-line text; `Text` may hold CR (character 13) as a line break.
class Label {
public:
    virtual ~Label() = default;

    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    /// Turns the red warning background on, or back to the design background.
    virtual void SetWarningBackground(bool warning) = 0;
};

} // namespace platform

#pragma once

namespace platform {

/// The parts of the main window itself that the logic drives.
class MainWindow {
public:
    virtual ~MainWindow() = default;

    /// Sends the whole application to the task bar.
    virtual void Minimize() = 0;
};

} // namespace platform

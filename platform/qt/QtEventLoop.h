#pragma once

#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/MainWindow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>

#include <chrono>
#include <thread>

namespace platform::qt {

/// Lets Qt handle the pending events of the one user-interface thread.
class QtEventPump : public EventPump {
public:
    void ProcessEvents() override { QCoreApplication::processEvents(); }
};

/// The real wait: the window handles no input meanwhile.
class QtClock : public Clock {
public:
    void Sleep(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
    std::chrono::steady_clock::time_point Now() override { return std::chrono::steady_clock::now(); }
};

/// The main window as the launcher drives it.
class QtMainWindow : public MainWindow {
public:
    explicit QtMainWindow(QWidget* window)
        : m_window(window)
    {
    }

    /// Also lets the window system carry the request out before a blocking wait
    /// that may follow; user input stays queued meanwhile.
    void Minimize() override
    {
        m_window->showMinimized();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QWidget* m_window;
};

} // namespace platform::qt

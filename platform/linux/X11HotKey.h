#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;
struct _XDisplay;

namespace platform::linux_desktop {

/// The Pause key without Shift, Ctrl or Alt as a system-wide hot key: a passive grab
/// on the X11 root window (also with Caps Lock and Num Lock on), held on a display
/// connection of its own from construction to destruction. It fires whichever
/// program has the focus, also while the main window is minimised.
class X11HotKey {
public:
    /// Grabs the key on the display named by $DISPLAY. `on_press` runs on the Qt
    /// event loop once for every press (the key's auto-repeat is left out). Without
    /// a display, or when another program holds the key, nothing is registered and
    /// nothing is said.
    explicit X11HotKey(std::function<void()> on_press);
    ~X11HotKey();
    X11HotKey(const X11HotKey&) = delete;
    X11HotKey& operator=(const X11HotKey&) = delete;

    /// Whether the key is registered with the desktop.
    bool Registered() const { return m_display != nullptr; }

private:
    void Grab();
    void ReadEvents();

    _XDisplay* m_display = nullptr;
    unsigned m_keycode = 0;
    bool m_key_down = false;
    std::function<void()> m_on_press;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QObject m_receiver; // drops presses still queued when this object goes
};

} // namespace platform::linux_desktop

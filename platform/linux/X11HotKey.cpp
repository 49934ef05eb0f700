#include "platform/linux/X11HotKey.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <array>

namespace platform::linux_desktop {
namespace {

// The lock keys must not stop the hot key: the grab is made for each of their states.
constexpr std::array<unsigned, 4> LOCK_VARIANTS = { 0, LockMask, Mod2Mask, LockMask | Mod2Mask };

// Set by the error handler below while the grab runs; only the user-interface thread
// grabs, and the handler is installed for just that moment.
bool g_grab_refused = false;

int RecordGrabError(Display*, XErrorEvent*)
{
    g_grab_refused = true;
    return 0;
}

} // namespace

X11HotKey::X11HotKey(std::function<void()> on_press)
    : m_on_press(std::move(on_press))
{
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        return;
    Grab();
    if (!m_display)
        return;
    XkbSetDetectableAutoRepeat(m_display, True, nullptr);
    m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_display), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &m_receiver, [this] { ReadEvents(); });
    ReadEvents();
}

X11HotKey::~X11HotKey()
{
    m_notifier.reset();
    if (m_display)
        XCloseDisplay(m_display); // also ends the grabs
}

void X11HotKey::Grab()
{
    const Window root = DefaultRootWindow(m_display);
    m_keycode = XKeysymToKeycode(m_display, XK_Pause);
    g_grab_refused = m_keycode == 0;
    if (!g_grab_refused) {
        XErrorHandler previous = XSetErrorHandler(RecordGrabError);
        for (unsigned modifiers : LOCK_VARIANTS)
            XGrabKey(m_display, static_cast<int>(m_keycode), modifiers, root, False, GrabModeAsync, GrabModeAsync);
        XSync(m_display, False);
        XSetErrorHandler(previous);
    }
    if (g_grab_refused) {
        // Another program holds the key (BadAccess): run without it, silently.
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

void X11HotKey::ReadEvents()
{
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if ((event.type != KeyPress && event.type != KeyRelease) || event.xkey.keycode != m_keycode)
            continue;
        if (event.type == KeyRelease) {
            m_key_down = false;
        } else if (event.type == KeyPress && !m_key_down) {
            m_key_down = true;
            // Queued, so that a message box shown by the handler does not run
            // inside this read loop.
            QMetaObject::invokeMethod(
                &m_receiver, [this] { m_on_press(); }, Qt::QueuedConnection);
        }
    }
}

} // namespace platform::linux_desktop

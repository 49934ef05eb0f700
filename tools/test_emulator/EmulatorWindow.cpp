/*
 * Shows a small X11 window at the top left that lists `lines`. It stays open until the window
 * manager closes it, the window is destroyed, the display connection fails, or SIGTERM, SIGINT or
 * SIGHUP arrives. The quit signals are blocked and read through a signalfd, so one poll waits on
 * both the X connection and the signals. The window carries the class from EmulatorContract and
 * the process id in _NET_WM_PID.
 */
#include "tools/test_emulator/EmulatorWindow.h"

#include "data/EmulatorContract.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <stdexcept>

namespace tools {

namespace {

// Top left and short, so that it covers no part of a centred 640 x 480 window on
// a 1024 x 768 screen, as the end-to-end tests use.
constexpr int WIDTH = 520;
// Baselines fall at 14, 28, and so on, so about nine lines fit in 136 pixels.
constexpr int HEIGHT = 136;
constexpr int LINE_HEIGHT = 14;

// Clears the window and redraws every line, each 8 pixels from the left edge.
void Draw(Display* display, Window window, GC gc, const std::vector<std::string>& lines)
{
    XClearWindow(display, window);
    int y = LINE_HEIGHT;
    for (const auto& line : lines) {
        XDrawString(display, window, gc, 8, y, line.c_str(), static_cast<int>(line.size()));
        y += LINE_HEIGHT;
    }
    XFlush(display);
}

} // namespace

void RunEmulatorWindow(const std::vector<std::string>& lines)
{
    // Block the quit signals first, so that one arriving while the window is set up
    // waits in the signalfd instead of killing the process without clean-up.
    sigset_t quit_signals;
    sigemptyset(&quit_signals);
    sigaddset(&quit_signals, SIGTERM);
    sigaddset(&quit_signals, SIGINT);
    sigaddset(&quit_signals, SIGHUP);
    sigprocmask(SIG_BLOCK, &quit_signals, nullptr);
    // A signalfd receives only signals that are blocked, which is why sigprocmask runs first.
    const int signal_fd = signalfd(-1, &quit_signals, SFD_CLOEXEC);
    if (signal_fd < 0)
        throw std::runtime_error("Cannot wait for signals");

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        close(signal_fd);
        throw std::runtime_error("Cannot open the X display");
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, WIDTH, HEIGHT, 1,
        BlackPixel(display, screen), WhitePixel(display, screen));

    XClassHint class_hint;
    // res_name and res_class are non-const char pointers, so the constant is copied into a string
    // that outlives XSetClassHint.
    std::string window_class = data::EMULATOR_WINDOW_CLASS;
    class_hint.res_name = window_class.data();
    class_hint.res_class = window_class.data();
    XSetClassHint(display, window, &class_hint);
    XStoreName(display, window, "Zarvo test emulator");
    // Xlib takes format-32 property data as an array of long, hence the long.
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&pid), 1);
    // With WM_DELETE_WINDOW registered, the window manager asks to close the window by sending a
    // ClientMessage instead of cutting the connection.
    Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &delete_window, 1);
    XSelectInput(display, window, ExposureMask | StructureNotifyMask);
    GC gc = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, gc, BlackPixel(display, screen));
    XMapRaised(display, window);
    XFlush(display);

    bool running = true;
    while (running) {
        // Events that Xlib has already queued never show on the socket, so they are drained before
        // each poll.
        while (running && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            // A count of zero marks the last Expose of a burst, so the window is redrawn once per
            // burst.
            if (event.type == Expose && event.xexpose.count == 0)
                Draw(display, window, gc, lines);
            else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == delete_window)
                running = false;
            else if (event.type == DestroyNotify)
                running = false;
        }
        if (!running)
            break;
        pollfd waits[2] = { { ConnectionNumber(display), POLLIN, 0 }, { signal_fd, POLLIN, 0 } };
        // A failed poll simply runs the loop again.
        if (poll(waits, 2, -1) < 0)
            continue;
        // A pending quit signal ends the loop; it is not read, because the fd is closed soon
        // after.
        if (waits[1].revents & POLLIN)
            running = false;
        // POLLERR or POLLHUP on the X socket means the display connection is gone.
        if (waits[0].revents & (POLLERR | POLLHUP))
            running = false;
    }

    // Resources are freed in reverse order of creation, with the GC and window before the display
    // they belong to.
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    close(signal_fd);
}

} // namespace tools

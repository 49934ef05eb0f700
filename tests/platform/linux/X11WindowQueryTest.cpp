/*
 * Tests X11WindowQuery against a private Xvfb server. The test creates windows directly with Xlib,
 * including a frame as a reparenting window manager would make. It then checks which class or
 * instance names count as an existing top-level window. Each WindowClassExists call reflects the
 * server's current windows, so a window destroyed later is no longer found.
 */
#include "platform/linux/X11WindowQuery.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// A private Xvfb server for one test; Display() is empty when it did not start.
class XvfbServer {
public:
    // Xvfb runs in a forked child; a child whose exec fails exits with 127. The parent reads the
    // display number that -displayfd writes once the server is ready.
    XvfbServer()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            // It reports every display number it finds taken; only the free one matters.
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "320x240x24",
                static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        // Each byte waits up to 20 seconds, so a hung server ends the loop with an empty number
        // instead of stalling the test.
        pollfd ready { fds[0], POLLIN, 0 };
        char c = 0;
        while (m_pid > 0 && ::poll(&ready, 1, 20000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty())
            m_display = ":" + number;
    }

    ~XvfbServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    const std::string& Display() const { return m_display; }

private:
    // The -1 default, like a failed fork, keeps the destructor from killing anything.
    pid_t m_pid = -1;
    std::string m_display;
};

// Makes a 10 by 10 window under parent. The class hint, with instance as res_name and window_class
// as res_class, is set only when a class is given.
Window CreateWindow(::Display* display, Window parent, const char* instance, const char* window_class)
{
    const Window window = XCreateSimpleWindow(display, parent, 0, 0, 10, 10, 0, 0, 0);
    if (window_class != nullptr) {
        XClassHint hint { const_cast<char*>(instance), const_cast<char*>(window_class) };
        XSetClassHint(display, window, &hint);
    }
    return window;
}

TEST(X11WindowQuery, FindsATopLevelWindowByItsClassOrInstance)
{
    XvfbServer server;
    if (server.Display().empty())
        GTEST_SKIP() << "Xvfb did not start";
    ::setenv("DISPLAY", server.Display().c_str(), 1);
    ::Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    const Window emulator = CreateWindow(display, root, "winuae", "PCsuxRox");
    // A reparenting window manager puts the client inside a frame of its own.
    const Window frame = CreateWindow(display, root, nullptr, nullptr);
    CreateWindow(display, frame, "framed", "Framed");
    // Deeper windows are parts of a program's window, not top-level ones.
    CreateWindow(display, CreateWindow(display, frame, nullptr, nullptr), "deep", "Deep");
    // XSync makes the server create the windows before the query looks for them over its own
    // connection.
    XSync(display, False);

    platform::linux_desktop::X11WindowQuery query;
    const struct {
        const char* name;
        bool exists;
    } cases[] = { { "PCsuxRox", true }, { "winuae", true }, { "Framed", true }, { "pcsuxrox", false },
        { "Deep", false }, { "Other", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(query.WindowClassExists(c.name), c.exists);
    }

    XDestroyWindow(display, emulator);
    // Without this sync the destroy might not have reached the server before the next query.
    XSync(display, False);
    EXPECT_FALSE(query.WindowClassExists("PCsuxRox")) << "the emulator has closed";
    XCloseDisplay(display);
}

TEST(X11WindowQuery, WithoutADisplayNothingRuns)
{
    ::unsetenv("DISPLAY");
    // With no DISPLAY set, the query finds no window and does not fail.
    EXPECT_FALSE(platform::linux_desktop::X11WindowQuery().WindowClassExists("PCsuxRox"));
}

} // namespace

/*
 * Tests X11HotKey against a private Xvfb server. xdotool sends real key events to that server
 * while QTest's waits run the event loop so the callbacks can fire. Expected press counts are
 * cumulative through the first test. A second holder of the key and a missing display must both
 * leave the key unregistered without firing.
 */
#include "platform/linux/X11HotKey.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TestPrograms.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawnp needs the environment passed explicitly, so the child inherits this process's
// variables.
extern char** environ;

using platform::linux_desktop::X11HotKey;

namespace {

// An X server of the test's own (Xvfb), so that no desktop and no other test
// competes for the Pause key; $DISPLAY points at it while the test runs.
class OwnXServer {
public:
    // Xvfb's -displayfd writes the chosen display number and a newline to the given descriptor
    // once the server accepts connections. Running() is true only after that number arrives.
    OwnXServer()
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        const std::string displayfd = std::to_string(ready[1]);
        const char* argv[]
            = { "Xvfb", "-displayfd", displayfd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child drops the read end, so that end is held only here.
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        // Xvfb's stderr is sent to /dev/null to keep the test output clean.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const bool started = posix_spawnp(&m_server, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        // With the write end closed here, read returns end-of-file if Xvfb exits without
        // reporting, instead of blocking forever.
        close(ready[1]);
        std::string number;
        char digit = 0;
        while (started && read(ready[0], &digit, 1) == 1 && digit != '\n')
            number += digit;
        close(ready[0]);
        if (!started) {
            // A failed spawn leaves no process, so the destructor must not try to kill one.
            m_server = 0;
            return;
        }
        // The server may be running without a number; DISPLAY is left alone and Running() is
        // false, but the destructor still stops the process.
        if (number.empty())
            return;
        // Saving DISPLAY, including whether it was set at all, lets the destructor restore it
        // exactly.
        const char* saved = std::getenv("DISPLAY");
        m_saved_display = saved ? saved : "";
        m_had_display = saved != nullptr;
        m_display = ":" + number;
        setenv("DISPLAY", m_display.c_str(), 1);
    }

    ~OwnXServer()
    {
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
        if (m_display.empty())
            return;
        if (m_had_display)
            setenv("DISPLAY", m_saved_display.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

    bool Running() const { return !m_display.empty(); }

private:
    pid_t m_server = 0;
    std::string m_display;
    std::string m_saved_display;
    bool m_had_display = false;
};

// Runs xdotool with the given arguments against $DISPLAY and returns true when it exits with
// status 0.
bool Key(const std::vector<std::string>& xdotool_arguments)
{
    std::vector<std::string> command = { "xdotool" };
    command.insert(command.end(), xdotool_arguments.begin(), xdotool_arguments.end());
    return testing_support::RunProgram(command) == 0;
}

} // namespace

TEST(X11HotKeyTest, PauseAloneFiresOncePerPressAndASecondHolderIsRefusedSilently)
{
    testing_support::TestApplication();
    OwnXServer server;
    ASSERT_TRUE(server.Running()) << "Xvfb (package xvfb) is needed for this test";

    int presses = 0;
    X11HotKey hot_key([&] { ++presses; });
    ASSERT_TRUE(hot_key.Registered());
    int other_presses = 0;
    // Grabbing a key already grabbed by the first instance fails, and that failure shows only as
    // Registered() being false.
    X11HotKey other([&] { ++other_presses; });
    EXPECT_FALSE(other.Registered()) << "the key is held by the first one";

    // Shift+Pause must not count, so the first plain Pause brings the count to 1.
    ASSERT_TRUE(Key({ "key", "shift+Pause" }));
    ASSERT_TRUE(Key({ "key", "Pause" }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses >= 1; }, 5000));
    // Caps Lock and Num Lock on do not stop it.
    ASSERT_TRUE(Key({ "key", "Caps_Lock", "Pause", "Caps_Lock", "Num_Lock", "Pause", "Num_Lock" }));
    // One press with Caps Lock on and one with Num Lock on bring the count to 3.
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses >= 3; }, 5000));
    // Held down for a second, the key repeats; that is still one press.
    ASSERT_TRUE(Key({ "keydown", "Pause", "sleep", "1", "keyup", "Pause" }));
    ASSERT_TRUE(Key({ "key", "Pause" }));
    // The held key adds one press and the plain Pause adds one more, for 5.
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses >= 5; }, 5000));
    // A grace period for presses that must not come (Shift+Pause, the repeats).
    QTest::qWait(200);
    EXPECT_EQ(presses, 5);
    EXPECT_EQ(other_presses, 0);
}

TEST(X11HotKeyTest, WithoutADisplayNothingIsRegistered)
{
    testing_support::TestApplication();
    const char* saved = std::getenv("DISPLAY");
    const std::string saved_value = saved ? saved : "";
    // Display :9999 is assumed to have no server behind it, so opening it fails.
    setenv("DISPLAY", ":9999", 1);
    X11HotKey hot_key([] {});
    EXPECT_FALSE(hot_key.Registered());
    // DISPLAY is restored, or removed if it was unset, so later tests see it unchanged.
    if (saved)
        setenv("DISPLAY", saved_value.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

/*
 * Checks the order of one emulator launch through an in-memory shell, clock, file system and
 * window. The written config file is opened, the window is minimised and a fixed sleep follows.
 * Only after that is the working template restored and the file deleted. Callbacks on the shell
 * and the clock record the state at each of these steps.
 */
#include "launcher/StartEmulator.h"

#include "launcher/ConfigTemplate.h"
#include "platform/memory/MemoryControls.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryServices.h"

#include <gtest/gtest.h>

namespace {

TEST(StartEmulator, OpensTheFileMinimisesWaitsThenRestoresTheTemplateAndDeletesIt)
{
    platform::memory::MemoryFileSystem files;
    platform::memory::MemoryShell shell;
    platform::memory::MemoryClock clock;
    platform::memory::MemoryMainWindow window;
    const std::string app_dir = "/app/";
    std::vector<std::string> memo1;
    std::vector<std::string> memo2;
    launcher::BuildConfigTemplate(memo1, memo2);
    // Changes the working copy so the test can see when it is restored to match the second copy.
    memo1.at(30) = "floppy0=/games/one.adf";
    const std::string config_path = app_dir + "tmp.uae";
    files.AddFile(config_path, "written config");

    std::vector<std::string> steps;
    shell.on_open_file = [&](const std::string&) {
        // Records whether the file exists and how often the window has been minimised at the
        // moment the file is opened.
        steps.push_back("open, file there: " + std::to_string(files.IsFile(config_path))
            + ", minimised: " + std::to_string(window.minimize_count));
    };
    clock.on_sleep = [&] {
        steps.push_back("sleep, file there: " + std::to_string(files.IsFile(config_path)) + ", minimised: "
            + std::to_string(window.minimize_count) + ", working copy restored: " + std::to_string(memo1 == memo2));
    };

    launcher::StartEmulator({ shell, clock, files, window }, { app_dir, memo1, memo2 });

    EXPECT_EQ(shell.opened_files, std::vector<std::string> { config_path });
    EXPECT_EQ(clock.sleeps, std::vector<int> { 10000 });
    // The window is not yet minimised when the file opens. During the sleep the file still exists
    // and the working copy still differs, so restoring and deleting come after the wait.
    EXPECT_EQ(steps,
        (std::vector<std::string> {
            "open, file there: 1, minimised: 0", "sleep, file there: 1, minimised: 1, working copy restored: 0" }));
    EXPECT_EQ(memo1, memo2);
    EXPECT_FALSE(files.IsFile(config_path));
}

} // namespace

#include "launcher/StartEmulator.h"

#include "launcher/ConfigTemplate.h"
#include "tests/support/TestForm.h"

#include <gtest/gtest.h>

namespace {

TEST(StartEmulator, OpensTheFileMinimisesWaitsThenRestoresTheTemplateAndDeletesIt)
{
    testing_support::TestForm test_form;
    platform::memory::MemoryFileSystem& files = test_form.memory_files;
    catalogue::FormState& state = test_form.form.state;
    launcher::BuildConfigTemplate(state.memo1, state.memo2);
    state.memo1.at(30) = "floppy0=/games/one.adf";
    const std::string config_path = std::string(test_form.MEMORY_APP_DIR) + "tmp.uae";
    files.AddFile(config_path, "written config");

    std::vector<std::string> steps;
    test_form.shell.on_open_file = [&](const std::string&) {
        steps.push_back("open, file there: " + std::to_string(files.IsFile(config_path))
            + ", minimised: " + std::to_string(test_form.window.minimize_count));
    };
    test_form.clock.on_sleep = [&] {
        steps.push_back("sleep, file there: " + std::to_string(files.IsFile(config_path))
            + ", minimised: " + std::to_string(test_form.window.minimize_count)
            + ", working copy restored: " + std::to_string(state.memo1 == state.memo2));
    };

    launcher::StartEmulator(test_form.form);

    EXPECT_EQ(test_form.shell.opened_files, std::vector<std::string> { config_path });
    EXPECT_EQ(test_form.clock.sleeps, std::vector<int> { 10000 });
    EXPECT_EQ(steps,
        (std::vector<std::string> {
            "open, file there: 1, minimised: 0", "sleep, file there: 1, minimised: 1, working copy restored: 0" }));
    EXPECT_EQ(state.memo1, state.memo2);
    EXPECT_FALSE(files.IsFile(config_path));
}

} // namespace

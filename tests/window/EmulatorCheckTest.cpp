/*
 * Checks CheckEmulatorInstallation against the installed-version record of a TestForm. Only an
 * exact match with the expected release text keeps the games startable. Any other value gives one
 * warning text, and a missing value gives another. Each case builds a fresh TempFolder and form,
 * so no widget state carries from one case to the next.
 */
#include "window/EmulatorCheck.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestForm.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckEmulatorInstallation, OnlyTheExpectedReleaseKeepsTheGamesStartable)
{
    const std::string other_release = "WinUAE is installed but ...\r... not supported VERSION !";
    const std::string not_installed = "WinUAE not correctly installed !\r... please reinstall WinUAE!";
    // In `version`, both flags false means no key or no value, and true then false means a value
    // that is not text; only the true, true cases compare the text itself.
    const struct {
        const char* name;
        platform::InstalledVersion version;
        bool usable;
        std::string label;
    } cases[] = {
        { "expected release", { true, true, "WinUAE 0.8.17, Release 3" }, true, "WinUAE 0.8.17, Release 3" },
        { "other letter case", { true, true, "winuae 0.8.17, release 3" }, false, other_release },
        { "trailing blank", { true, true, "WinUAE 0.8.17, Release 3 " }, false, other_release },
        { "older release", { true, true, "WinUAE 0.8.16, Release 1" }, false, other_release },
        { "empty value", { true, true, "" }, false, other_release },
        { "value that is not a text", { true, false, "" }, false, other_release },
        { "no value or no key", { false, false, "" }, false, not_installed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder folder;
        testing_support::TestForm form(folder.Path());
        form.version.version = c.version;

        // The returned flag and the widgets must agree: the same outcome drives the label and
        // every enable state checked below.
        EXPECT_EQ(window::CheckEmulatorInstallation(form.form), c.usable);

        EXPECT_EQ(form.label6.Text(), c.label);
        EXPECT_EQ(form.label6.WarningBackground(), !c.usable);
        // Every letter page is checked, because one page left enabled would still let a game
        // start.
        for (std::size_t page = 0; page < window::LETTER_PAGE_COUNT; ++page) {
            EXPECT_EQ(form.starts[page].Enabled(), c.usable) << "start button of page " << page;
            EXPECT_EQ(form.lists[page].Enabled(), c.usable) << "list of page " << page;
        }
        // Scanning needs no emulator, so its button stays enabled in every case.
        EXPECT_TRUE(form.button1.Enabled()) << "scanning stays possible";
    }
}

} // namespace

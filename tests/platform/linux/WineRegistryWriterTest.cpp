/*
 * Tests the functions that write and remove the emulator's release in a Wine user registry file.
 * Removal is checked against exact file contents, so every other byte of the file must come back
 * unchanged. A round trip through WineRegistryVersionSource checks that a written value is
 * readable and that a removed one is gone.
 */
#include "platform/linux/WineRegistryWriter.h"

#include "platform/linux/WineRegistryVersionSource.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr const char* RELEASE = "WinUAE 0.8.17, Release 3";

// A Wine header and an unrelated key. Every case expects these to survive removal byte for byte.
const std::string HEAD = "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-1-2-3-1000\n\n"
                         "#arch=win64\n\n[Software\\\\Wine\\\\Fonts] 1700000000\n#time=1da1b2c3d4e5f60\n"
                         "\"LogPixels\"=dword:00000060\n\n";
// Written in lower case, so matching the emulator's key must ignore case.
const std::string KEY = "[software\\\\codepoet computing\\\\winuae] 1700000000\n#time=1da1b2c3d4e5f60\n";
const std::string ROM_PATH = "\"RomPath\"=\"C:\\\\roms\"\n";

// Only a "Version" line under the emulator's key whose text equals RELEASE is removed. A different
// release under that key stays, and so does the same release under another key. A file with no
// emulator key comes back unchanged.
TEST(WineRegistryWriterTest, RemovingTheReleaseDropsOnlyItsValueLine)
{
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        { "the release, value name in other case", HEAD + KEY + "\"version\"=\"WinUAE 0.8.17, Release 3\"\n" + ROM_PATH,
            HEAD + KEY + ROM_PATH },
        { "the release as the key's last line", HEAD + KEY + ROM_PATH + "\"Version\"=\"WinUAE 0.8.17, Release 3\"\n",
            HEAD + KEY + ROM_PATH },
        { "another release", HEAD + KEY + "\"Version\"=\"WinUAE 0.8.8\"\n" + ROM_PATH,
            HEAD + KEY + "\"Version\"=\"WinUAE 0.8.8\"\n" + ROM_PATH },
        { "the release under another key", HEAD + "[Software\\\\Other] 1\n\"Version\"=\"WinUAE 0.8.17, Release 3\"\n",
            HEAD + "[Software\\\\Other] 1\n\"Version\"=\"WinUAE 0.8.17, Release 3\"\n" },
        { "no key", HEAD, HEAD },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder folder;
        const std::string path = folder.Path() + "user.reg";
        WriteFile(path, c.before);
        platform::linux_desktop::RemoveWineRegistryVersion(path, RELEASE);
        EXPECT_EQ(ReadFile(path), c.after);
    }
}

TEST(WineRegistryWriterTest, WritingAndRemovingTheReleaseRoundTripsThroughTheReader)
{
    testing_support::TempFolder folder;
    const std::string path = folder.Path() + "wine/user.reg";
    // Removing from a file that does not exist must not create it.
    platform::linux_desktop::RemoveWineRegistryVersion(path, RELEASE);
    EXPECT_FALSE(Exists(path));

    // The test creates no "wine" subfolder itself, yet the reader must find the written file
    // inside it.
    platform::linux_desktop::WriteWineRegistryVersion(path, RELEASE);
    const auto written = platform::linux_desktop::WineRegistryVersionSource(path).ReadVersion();
    EXPECT_TRUE(written.exists);
    EXPECT_EQ(written.text, RELEASE);

    platform::linux_desktop::RemoveWineRegistryVersion(path, RELEASE);
    EXPECT_FALSE(platform::linux_desktop::WineRegistryVersionSource(path).ReadVersion().exists);
}

} // namespace

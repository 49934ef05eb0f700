/*
 * Tests that WineRegistryVersionSource finds the emulator's "Version" value in a Wine user
 * registry file and reports whether it exists, whether it is text, and what that text is. Each
 * case writes a full registry file into a fresh temporary folder and reads it back. A second test
 * moves HOME and WINEPREFIX between reads to check which user.reg is consulted each time. The
 * cases cover quoting, escapes, typed values and near-miss names.
 */
#include "platform/linux/WineRegistryVersionSource.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using platform::linux_desktop::WineRegistryVersionSource;
using testing_support::WriteFile;

/// A user registry file as Wine writes it, with the emulator's key holding `values`.
std::string UserReg(const std::string& emulator_key, const std::string& values)
{
    // Keys and values that must not be picked up surround the emulator's key: a "Version" under an
    // unrelated key, and one under a subkey of the emulator's key. A reader that matches only the
    // value name, or only a key prefix, would return their text instead.
    return "WINE REGISTRY Version 2\n"
           ";; All keys relative to \\\\User\\\\S-1-5-21-1602483712-2113856471-4092213811-1000\n"
           "\n"
           "#arch=win64\n"
           "\n"
           "[Control Panel\\\\Desktop] 1700000000\n"
           "#time=1da17a4c2b9e8f0\n"
           "\"Version\"=\"not this one\"\n"
           "\n"
        + emulator_key
        + " 1700000123\n"
          "#time=1da17a4c2bd1a60\n"
        + values
        + "\n"
          "[Software\\\\CodePoet Computing\\\\WinUAE\\\\Settings] 1700000123\n"
          "#time=1da17a4c2bd1a60\n"
          "\"Version\"=\"not this one either\"\n"
          "\n"
          "[Software\\\\Wine\\\\Explorer] 1700000200\n"
          "#time=1da17a4c2c01234\n"
          "\"Desktop\"=\"Default\"\n";
}

// Backslashes are doubled, as Wine stores key paths in the file.
constexpr const char* KEY = "[Software\\\\CodePoet Computing\\\\WinUAE]";

TEST(WineRegistryVersionSource, ReadsTheVersionValueAsWineWritesIt)
{
    // Each expected entry is, in order, exists, is_text and text, as compared below.
    const struct {
        const char* name;
        std::string key;
        std::string values;
        // Taken together, the cases show that key and value names match without regard to case and
        // that quoted text keeps its trailing blank. A str(2) value and a hex(1) value continued
        // over two lines both count as text. A dword, binary data or str(7) value exists but is
        // not text. "Versions", the default "@" value and a WinUAE2 key all count as absent.
        platform::InstalledVersion expected;
    } cases[] = {
        { "expected release", KEY, "\"Version\"=\"WinUAE 0.8.17, Release 3\"\n",
            { true, true, "WinUAE 0.8.17, Release 3" } },
        { "key and value names in another case", "[software\\\\codepoet computing\\\\WINUAE]",
            "\"VERSION\"=\"WinUAE 0.8.17, Release 3\"\n", { true, true, "WinUAE 0.8.17, Release 3" } },
        { "trailing blank kept", KEY, "\"Version\"=\"WinUAE 0.8.17, Release 3 \"\n",
            { true, true, "WinUAE 0.8.17, Release 3 " } },
        { "empty value", KEY, "\"Version\"=\"\"\n", { true, true, "" } },
        { "escapes", KEY, "\"Version\"=\"C:\\\\UAE \\\"beta\\\" caf\\xe9\\t\\x263a1\\0012\"\n",
            { true, true,
                "C:\\UAE \"beta\" caf\xC3\xA9\t\xE2\x98\xBA"
                "1\x01"
                "2" } },
        { "expandable string", KEY, "\"Version\"=str(2):\"WinUAE 0.8.17, Release 3\"\n",
            { true, true, "WinUAE 0.8.17, Release 3" } },
        { "string without its terminator, kept as hex over two lines", KEY,
            "\"Version\"=hex(1):57,00,69,00,6e,00,55,00,41,00,45,00,20,00,30,00,2e,00,38,00,2e,00,31,00,\\\n"
            "  37,00,2c,00,20,00,52,00,65,00,6c,00,65,00,61,00,73,00,65,00,20,00,33,00\n",
            { true, true, "WinUAE 0.8.17, Release 3" } },
        { "number", KEY, "\"Version\"=dword:00000817\n", { true, false, "" } },
        { "binary", KEY, "\"Version\"=hex:57,00,69,00\n", { true, false, "" } },
        { "multi-string", KEY, "\"Version\"=str(7):\"WinUAE\\0000.8.17\\000\"\n", { true, false, "" } },
        { "other values only", KEY,
            "\"Versions\"=\"WinUAE 0.8.17, Release 3\"\n@=\"WinUAE 0.8.17, Release 3\"\n\"Path\"=\"C:\\\\UAE\\\\\"\n",
            { false, false, "" } },
        { "no emulator key", "[Software\\\\CodePoet Computing\\\\WinUAE2]",
            "\"Version\"=\"WinUAE 0.8.17, Release 3\"\n", { false, false, "" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case keeps one case's file from leaking into the next.
        testing_support::TempFolder folder;
        WriteFile(folder.Path() + "user.reg", UserReg(c.key, c.values));

        const platform::InstalledVersion read = WineRegistryVersionSource(folder.Path() + "user.reg").ReadVersion();

        EXPECT_EQ(read.exists, c.expected.exists);
        EXPECT_EQ(read.is_text, c.expected.is_text);
        EXPECT_EQ(read.text, c.expected.text);
    }
}

TEST(WineRegistryVersionSource, FindsTheUsersRegistryFileFromTheEnvironment)
{
    testing_support::TempFolder home;
    testing_support::TempFolder prefix;
    WriteFile(home.Path() + ".wine/user.reg", UserReg(KEY, "\"Version\"=\"from home\"\n"));
    WriteFile(prefix.Path() + "user.reg", UserReg(KEY, "\"Version\"=\"from prefix\"\n"));
    ::setenv("HOME", home.Path().c_str(), 1);
    // The source is built before WINEPREFIX and the later HOME change are set. The differing
    // results show that the file is looked up on each ReadVersion call, not once at construction.
    WineRegistryVersionSource source;

    ::setenv("WINEPREFIX", prefix.Path().c_str(), 1);
    // A set WINEPREFIX wins over HOME, so the reader uses the prefix folder's user.reg.
    EXPECT_EQ(source.ReadVersion().text, "from prefix");
    ::setenv("WINEPREFIX", "", 1);
    // An empty WINEPREFIX is treated like an unset one, which falls back to HOME's .wine folder.
    EXPECT_EQ(source.ReadVersion().text, "from home");
    ::unsetenv("WINEPREFIX");
    EXPECT_EQ(source.ReadVersion().text, "from home");
    ::setenv("HOME", (prefix.Path() + "no-such-home").c_str(), 1);
    // With no registry file at the path, the value reads as absent rather than raising an error.
    EXPECT_FALSE(source.ReadVersion().exists);
}

} // namespace

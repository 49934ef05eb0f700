#pragma once

#include <array>
#include <string>
#include <string_view>

namespace data {

/// What the launcher and the emulator agree on. Every program of the project that
/// stands on either side of it (the launcher, the import, the bridge and the test
/// emulator) takes it from here.

/// The class of the emulator's main window, which exists exactly while it runs.
inline constexpr const char* EMULATOR_WINDOW_CLASS = "PCsuxRox";

/// The one emulator release whose configuration format the launcher writes, as the
/// emulator's "Version" value in the registry gives it.
inline constexpr const char* ACCEPTED_EMULATOR_RELEASE = "WinUAE 0.8.17, Release 3";

/// The configuration file a launch writes into the program folder and has the
/// desktop open with the emulator.
inline constexpr const char* CONFIG_FILE = "tmp.uae";

/// The folder in the program folder that disks taken out of zip archives go to.
inline constexpr const char* SCRATCH_FOLDER = "ziptmp";

/// The configuration number of a game listed without a configuration: it is shown,
/// unticked, and cannot be started.
inline constexpr const char* NO_CONFIG_NUMBER = "00";

/// The configuration numbers the launcher writes a configuration for, ascending.
inline constexpr std::array<std::string_view, 10> CONFIG_NUMBERS
    = { "01", "02", "03", "04", "05", "11", "20", "50", "51", "52" };

/// The key of the configuration's swap list line for position `index`, 0 to
/// MAX_DISKS - 1 (data/GameEntry.h): "diskimage0" .. "diskimage19". The swap list
/// holds every disk of a game of more than four, for the emulator's menu.
inline std::string SwapListKey(int index)
{
    return "diskimage" + std::to_string(index);
}

/// Not the old emulator's own: the key of the line that gives the raw key code,
/// two hexadecimal digits, that WHDLoad ends a game with.
inline constexpr const char* WHDLOAD_QUIT_KEY = "whdload_quit_key";

/// Whether `number` is one of CONFIG_NUMBERS, compared as text.
constexpr bool HasConfigVariant(std::string_view number)
{
    for (const std::string_view known : CONFIG_NUMBERS) {
        if (number == known)
            return true;
    }
    return false;
}

} // namespace data

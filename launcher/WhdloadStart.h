#pragma once

#include "launcher/WriteEmulatorConfig.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/LhaReader.h"

#include <optional>
#include <string>
#include <vector>

namespace launcher {

/// The folder in the program folder that holds one folder per WHDLoad game, the
/// game's files with its saves, kept from one start to the next.
inline constexpr const char* WHDLOAD_GAMES_FOLDER = "whdload";
/// The folder in the program folder that the emulator boots WHDLoad games from:
/// the user's WHDLoad in "C/", the user's Kickstart images in "Devs/Kickstarts/",
/// and the start-up script the launcher writes for each start in "S/".
inline constexpr const char* WHDLOAD_BOOT_FOLDER = "whdload-boot";
/// The volume names of the boot folder and the game's folder in the emulator.
inline constexpr const char* WHDLOAD_BOOT_VOLUME = "ZarVOBoot";
inline constexpr const char* WHDLOAD_GAME_VOLUME = "WHDGame";
/// The Amiga raw key code that ends a WHDLoad game when its icon names none:
/// F10, which few games use. The emulator sends it when it is asked to close.
inline constexpr int DEFAULT_WHDLOAD_QUIT_KEY = 0x59;
/// Megabytes of fast memory a WHDLoad game gets (fastmem_size=), room for
/// WHDLoad to preload the game's files.
inline constexpr int WHDLOAD_FAST_MEMORY_MB = 8;

/// Whether a disk location names a WHDLoad archive: the file, or for an
/// archive reference the entry, ends in ".lha", ".lzh" or ".lzx" (any case).
bool IsWhdloadDisk(const std::string& location);

/// The game's folder name inside WHDLOAD_GAMES_FOLDER: the game's name with each
/// byte that is not a letter, digit, blank or one of "-_.,()&'+!" turned into
/// "_", no leading or trailing blank or ".", at most 100 bytes; "game" when
/// nothing is left. A name that had to be changed so (replaced, trimmed or
/// cut) is cut to 90 bytes and ends in " ~" and eight hexadecimal digits of a
/// hash of the whole game name, so that no two games share a folder.
std::string WhdloadFolderName(const std::string& game_name);

/// The command line that starts the game's slave: "C:WHDLoad Slave=<slave>"
/// followed by the icon's tool types that are WHDLoad options (a word, or a
/// word "=" a value), hexadecimal values ("$5D") in decimal, values with blanks
/// quoted; disabled "(...)" tool types, comments and values the shell would
/// read otherwise (quotes, "*", control bytes) are left out, and so is "Slave=".
/// `quit_key` is the icon's QuitKey= when it gives a usable one, else
/// DEFAULT_WHDLOAD_QUIT_KEY, which the line then adds.
std::string WhdloadCommandLine(const std::string& slave, const std::vector<std::string>& tool_types, int& quit_key);

/// What the launch needs to know of a prepared WHDLoad start.
struct WhdloadStart {
    /// Appended after the template's lines: the two folders as hard drives
    /// ("filesystem2=rw,DH0:<volume>:<path>,<boot priority>") and the quit key
    /// ("whdload_quit_key=<two hex digits>").
    std::vector<std::string> appended_lines;
};

/// What a WHDLoad start works with.
struct WhdloadServices {
    platform::FileSystem& files;
    platform::LhaReader& lha;
    platform::Dialogs& dialogs;
};

/// Prepares the start of the WHDLoad game `game_name` from the archive at
/// `archive_path`: unpacks it into its game folder unless that exists, finds its
/// slave and icon, checks that the user's WHDLoad and the Kickstart images the
/// slave asks for are in the boot folder (making its folders for the user when
/// WHDLoad is missing), and writes the boot folder's
/// "S/Startup-Sequence". On any refusal it shows one message box that names
/// the archive, or the file to put where, and returns nothing. Throws
/// platform::IoError when the script cannot be written.
std::optional<WhdloadStart> PrepareWhdloadStart(const WhdloadServices& services, const std::string& app_dir,
    const std::string& game_name, const std::string& archive_path);

/// The disks and hard-drive lines one launch writes into the configuration.
struct LaunchMedia {
    DiskPaths disks;
    std::vector<std::string> hard_drive_lines; ///< empty for a floppy game
};

/// For a game whose first disk is a WHDLoad archive (IsWhdloadDisk) and whose
/// `config_number` has a row in the variant table, the start PrepareWhdloadStart
/// prepares, with no floppy disk; for any other game its `disks` as they are. Nothing when the WHDLoad start was
/// refused (its message has been shown). Throws what PrepareWhdloadStart throws.
std::optional<LaunchMedia> PrepareLaunchMedia(const WhdloadServices& services, const std::string& app_dir,
    const std::string& game_name, const std::string& config_number, const DiskPaths& disks);

} // namespace launcher

#include "launcher/WhdloadStart.h"

#include "data/EmulatorContract.h"
#include "data/GameEntry.h"
#include "launcher/ConfigVariants.h"
#include "launcher/IconToolTypes.h"
#include "launcher/UnpackGameArchive.h"
#include "launcher/WhdloadSlave.h"
#include "text/AsciiText.h"
#include "text/ControlBytes.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace launcher {
namespace {

/// The longest game folder name, its hash suffix included: far below the 255
/// bytes of a file name, which the hidden ".<folder>.unpacking" beside it needs too.
constexpr std::size_t MAX_FOLDER_NAME = 100;
static_assert(MAX_FOLDER_NAME + std::string_view(".").size() + std::string_view(".unpacking").size() <= 255);
/// " ~" and the eight hexadecimal digits of NameHash.
constexpr std::size_t HASH_SUFFIX_SIZE = 10;
/// How deep below the game folder a slave is looked for: archives hold the
/// game's own folder, sometimes inside one more.
constexpr int SLAVE_SEARCH_DEPTH = 3;

bool EndsWithNoCase(const std::string& name, const std::string& suffix)
{
    return name.size() >= suffix.size()
        && text::LowerAsciiText(name.substr(name.size() - suffix.size())) == text::LowerAsciiText(suffix);
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return text::EqualsIgnoreCase(a, b);
}

/// Bytes the AmigaDOS shell reads as something else inside a quoted argument.
bool ShellSafe(const std::string& text)
{
    return !text::HoldsControlByte(text) && text.find_first_of("\"*") == std::string::npos;
}

/// The entries of `folder` in an order that does not depend on the file system.
std::vector<platform::FolderEntry> SortedEntries(platform::FileSystem& files, const std::string& folder)
{
    std::vector<platform::FolderEntry> entries = files.ListFolder(folder);
    std::sort(entries.begin(), entries.end(), [](const platform::FolderEntry& a, const platform::FolderEntry& b) {
        return std::pair(text::LowerAsciiText(a.name), a.name) < std::pair(text::LowerAsciiText(b.name), b.name);
    });
    return entries;
}

/// The name in `folder` that equals `name` without regard to case, as the
/// Amiga's file system finds it; empty when there is none.
std::string FindNoCase(platform::FileSystem& files, const std::string& folder, const std::string& name)
{
    for (const platform::FolderEntry& entry : SortedEntries(files, folder))
        if (EqualNoCase(entry.name, name))
            return entry.name;
    return {};
}

/// Where a game's slave lies: its folder relative to the game folder ("" for the
/// game folder itself) and the names of the slaves there.
struct SlaveFolder {
    std::string relative;
    std::vector<std::string> slaves;
};

std::optional<SlaveFolder> FindSlaveFolder(
    platform::FileSystem& files, const std::string& root, const std::string& relative, int depth)
{
    const std::vector<platform::FolderEntry> entries
        = SortedEntries(files, relative.empty() ? root : root + "/" + relative);
    SlaveFolder found { relative, {} };
    for (const platform::FolderEntry& entry : entries)
        if (!entry.is_folder && !entry.is_link && EndsWithNoCase(entry.name, ".slave"))
            found.slaves.push_back(entry.name);
    if (!found.slaves.empty())
        return found;
    if (depth == 0)
        return std::nullopt;
    for (const platform::FolderEntry& entry : entries) {
        if (!entry.is_folder || entry.is_link)
            continue;
        if (auto below
            = FindSlaveFolder(files, root, relative.empty() ? entry.name : relative + "/" + entry.name, depth - 1))
            return below;
    }
    return std::nullopt;
}

/// The value of the tool type `key` ("KEY=value", key without case); nothing when absent.
std::optional<std::string> ToolTypeValue(const std::vector<std::string>& tool_types, const std::string& key)
{
    for (const std::string& tool_type : tool_types) {
        const std::size_t equals = tool_type.find('=');
        if (equals != std::string::npos && EqualNoCase(tool_type.substr(0, equals), key))
            return tool_type.substr(equals + 1);
    }
    return std::nullopt;
}

/// A number as WHDLoad's options write it: "$5D" or "0x5D" in hexadecimal, else decimal.
std::optional<unsigned long> OptionNumber(const std::string& value)
{
    std::string digits = value;
    int base = 10;
    if (!digits.empty() && digits.front() == '$') {
        digits.erase(0, 1);
        base = 16;
    } else if (digits.size() > 2 && (digits.compare(0, 2, "0x") == 0 || digits.compare(0, 2, "0X") == 0)) {
        digits.erase(0, 2);
        base = 16;
    }
    const char* allowed = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    if (digits.empty() || digits.size() > 8 || digits.find_first_not_of(allowed) != std::string::npos)
        return std::nullopt;
    return std::stoul(digits, nullptr, base);
}

/// The slave to start and the tool types of its icon: the icon whose Slave= names
/// one of the folder's slaves, else the icon named like the first slave, else
/// none (the slave alone, preloaded).
std::pair<std::string, std::vector<std::string>> ChooseSlave(
    platform::FileSystem& files, const std::string& folder, const std::vector<std::string>& slaves)
{
    std::optional<std::vector<std::string>> named_like_slave;
    const std::string first_base = slaves.front().substr(0, slaves.front().size() - 6);
    for (const platform::FolderEntry& entry : SortedEntries(files, folder)) {
        if (entry.is_folder || entry.is_link || !EndsWithNoCase(entry.name, ".info"))
            continue;
        const std::optional<std::string> bytes = files.ReadWholeFile(folder + "/" + entry.name);
        const std::optional<IconInfo> icon = bytes ? ParseIcon(*bytes) : std::nullopt;
        if (!icon)
            continue;
        if (const std::optional<std::string> slave = ToolTypeValue(icon->tool_types, "Slave")) {
            for (const std::string& name : slaves)
                if (EqualNoCase(name, *slave))
                    return { name, icon->tool_types };
        }
        if (EqualNoCase(entry.name, first_base + ".info"))
            named_like_slave = icon->tool_types;
    }
    return { slaves.front(), named_like_slave.value_or(std::vector<std::string> { "PRELOAD" }) };
}

/// The 32-bit FNV-1a hash of `text`. Written out rather than std::hash, whose
/// values may change with the library version, and a changed value would lose
/// the saves in a game's folder; the launcher does not link the scanner's CRC-32.
std::uint32_t NameHash(const std::string& text)
{
    std::uint32_t hash = 2166136261u;
    for (const char byte : text) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    return hash;
}

/// `name` without leading and trailing blanks and ".".
std::string TrimBlanksAndDots(const std::string& name)
{
    const std::size_t first = name.find_first_not_of(" .");
    const std::size_t last = name.find_last_not_of(" .");
    return first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
}

std::string TwoHexDigits(int value)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    return { DIGITS[(value >> 4) & 0xF], DIGITS[value & 0xF] };
}

/// The text of a refusal that asks the user for a file of their own.
std::string MissingFileMessage(const std::string& game_name, const std::string& needed, const std::string& where)
{
    return "The WHDLoad game \"" + game_name + "\" needs " + needed
        + ", which the launcher does not ship: put your copy at \"" + where + "\".";
}

} // namespace

bool IsWhdloadDisk(const std::string& location)
{
    const std::optional<data::ArchiveReference> reference = data::SplitArchiveReference(location);
    const std::string& name = reference ? reference->entry_name : location;
    return EndsWithNoCase(name, ".lha") || EndsWithNoCase(name, ".lzh") || EndsWithNoCase(name, ".lzx");
}

std::string WhdloadFolderName(const std::string& game_name)
{
    static const std::string ALLOWED = " -_.,()&'+!";
    std::string name;
    for (const char byte : game_name) {
        const unsigned char value = static_cast<unsigned char>(byte);
        const bool plain = (value >= 'a' && value <= 'z') || (value >= 'A' && value <= 'Z')
            || (value >= '0' && value <= '9') || ALLOWED.find(byte) != std::string::npos;
        name += plain ? byte : '_';
    }
    name = TrimBlanksAndDots(name);
    if (!name.empty() && name == game_name && name.size() <= MAX_FOLDER_NAME)
        return name;
    // Cutting or replacing can make two games' names one folder name, and the
    // second game would run the first one's files and write into its saves.
    // The hash of the whole name keeps them apart; a name that needs no change
    // never gets one, nor does it hold a "~", so it never meets a hashed one.
    name.resize(std::min(name.size(), MAX_FOLDER_NAME - HASH_SUFFIX_SIZE));
    name = TrimBlanksAndDots(name);
    const std::uint32_t hash = NameHash(game_name);
    std::string suffix = " ~";
    for (int shift = 24; shift >= 0; shift -= 8)
        suffix += TwoHexDigits(static_cast<int>((hash >> shift) & 0xFF));
    return (name.empty() ? "game" : name) + suffix;
}

std::string WhdloadCommandLine(const std::string& slave, const std::vector<std::string>& tool_types, int& quit_key)
{
    quit_key = DEFAULT_WHDLOAD_QUIT_KEY;
    std::string options;
    bool icon_quit_key = false;
    for (const std::string& tool_type : tool_types) {
        const std::size_t equals = tool_type.find('=');
        const std::string key = tool_type.substr(0, equals);
        if (key.empty() || !std::isalpha(static_cast<unsigned char>(key.front()))
            || key.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                != std::string::npos
            || EqualNoCase(key, "Slave"))
            continue;
        if (equals == std::string::npos) {
            options += " " + key;
            continue;
        }
        std::string value = tool_type.substr(equals + 1);
        if (!ShellSafe(value))
            continue;
        if (!value.empty() && value.front() == '$') {
            const std::optional<unsigned long> number = OptionNumber(value);
            if (!number)
                continue;
            value = std::to_string(*number);
        }
        if (EqualNoCase(key, "QuitKey")) {
            const std::optional<unsigned long> number = OptionNumber(value);
            if (!number || *number == 0 || *number > 0x7F)
                continue;
            quit_key = static_cast<int>(*number);
            icon_quit_key = true;
        }
        const bool quoted = value.empty() || value.find_first_of(" ;=") != std::string::npos;
        options += " " + key + "=" + (quoted ? "\"" + value + "\"" : value);
    }
    if (!icon_quit_key)
        options += " QuitKey=" + std::to_string(quit_key);
    return "C:WHDLoad Slave=\"" + slave + "\"" + options;
}

std::optional<WhdloadStart> PrepareWhdloadStart(const WhdloadServices& services, const std::string& app_dir,
    const std::string& game_name, const std::string& archive_path)
{
    platform::FileSystem& files = services.files;
    const std::string boot_folder = app_dir + WHDLOAD_BOOT_FOLDER;
    const std::string games_folder = app_dir + WHDLOAD_GAMES_FOLDER;
    const std::string game_folder = games_folder + "/" + WhdloadFolderName(game_name);

    const std::string whdload = boot_folder + "/C/WHDLoad";
    if (FindNoCase(files, boot_folder + "/C", "WHDLoad").empty()) {
        // The folders the message names are made, so that the user only has to
        // drop the files in.
        for (const char* folder : { "", "/C", "/Devs", "/Devs/Kickstarts" })
            files.CreateFolder(boot_folder + folder);
        services.dialogs.ShowMessage(MissingFileMessage(game_name, "the program WHDLoad", whdload));
        return std::nullopt;
    }

    if (EndsWithNoCase(archive_path, ".lzx") && !files.Stat(game_folder)) {
        services.dialogs.ShowMessage("Cannot unpack the archive \"" + archive_path
            + "\": LZX archives are not read by the launcher; unpack it yourself into the folder \"" + game_folder
            + "\" and start the game again.");
        return std::nullopt;
    }
    files.CreateFolder(games_folder);
    try {
        UnpackGameArchive(files, services.lha, archive_path, game_folder);
    } catch (const UnpackError& error) {
        services.dialogs.ShowMessage(error.what());
        return std::nullopt;
    }

    const std::optional<SlaveFolder> slave_folder = FindSlaveFolder(files, game_folder, "", SLAVE_SEARCH_DEPTH);
    if (!slave_folder) {
        services.dialogs.ShowMessage("The WHDLoad game \"" + game_name + "\" cannot be started: its folder \""
            + game_folder + "\" holds no WHDLoad slave (a \".slave\" file).");
        return std::nullopt;
    }
    const std::string slave_path_folder
        = slave_folder->relative.empty() ? game_folder : game_folder + "/" + slave_folder->relative;
    const auto [slave, tool_types] = ChooseSlave(files, slave_path_folder, slave_folder->slaves);
    if (!ShellSafe(slave_folder->relative) || !ShellSafe(slave)) {
        services.dialogs.ShowMessage("The WHDLoad game \"" + game_name + "\" cannot be started: the name of \""
            + slave_path_folder + "/" + slave + "\" holds a quote, a \"*\" or a control character.");
        return std::nullopt;
    }

    const std::string kickstarts_folder = boot_folder + "/Devs/Kickstarts";
    const std::optional<std::string> slave_bytes = files.ReadWholeFile(slave_path_folder + "/" + slave);
    const SlaveKickstarts kickstarts = ReadSlaveKickstarts(slave_bytes.value_or(""));
    std::vector<std::string> missing;
    for (const std::string& name : kickstarts.names)
        if (FindNoCase(files, kickstarts_folder, name).empty())
            missing.push_back(name);
    if (!missing.empty() && (!kickstarts.any_of || missing.size() == kickstarts.names.size())) {
        std::string needed = "the Kickstart image \"" + missing.front() + "\"";
        if (kickstarts.any_of && missing.size() > 1) {
            needed = "one of the Kickstart images";
            for (const std::string& name : missing)
                needed += " \"" + name + "\"";
        }
        services.dialogs.ShowMessage(MissingFileMessage(game_name, needed,
            kickstarts.any_of && missing.size() > 1 ? kickstarts_folder + "/"
                                                    : kickstarts_folder + "/" + missing.front()));
        return std::nullopt;
    }

    int quit_key = DEFAULT_WHDLOAD_QUIT_KEY;
    const std::string command = WhdloadCommandLine(slave, tool_types, quit_key);
    std::string script = "; Written by the launcher for each start of a WHDLoad game.\n";
    script += "CD \"" + std::string(WHDLOAD_GAME_VOLUME) + ":" + slave_folder->relative + "\"\n";
    script += command + "\n";
    files.CreateFolder(boot_folder + "/S");
    files.ReplaceFile(boot_folder + "/S/Startup-Sequence", script);

    WhdloadStart start;
    start.appended_lines = {
        "filesystem2=rw,DH0:" + std::string(WHDLOAD_BOOT_VOLUME) + ":" + boot_folder + ",0",
        // The game's folder must never be booted from: it holds no start-up script.
        "filesystem2=rw,DH1:" + std::string(WHDLOAD_GAME_VOLUME) + ":" + game_folder + ",-128",
        std::string(data::WHDLOAD_QUIT_KEY) + "=" + TwoHexDigits(quit_key),
    };
    return start;
}

std::optional<LaunchMedia> PrepareLaunchMedia(const WhdloadServices& services, const std::string& app_dir,
    const std::string& game_name, const std::string& config_number, const DiskPaths& disks)
{
    // A game that cannot be started anyway is not unpacked.
    if (!IsWhdloadDisk(disks[0]) || FindConfigVariant(config_number) == nullptr)
        return LaunchMedia { disks, {} };
    const std::optional<WhdloadStart> start = PrepareWhdloadStart(services, app_dir, game_name, disks[0]);
    if (!start)
        return std::nullopt;
    return LaunchMedia { {}, start->appended_lines };
}

} // namespace launcher

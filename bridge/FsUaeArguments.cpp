#include "bridge/FsUaeArguments.h"

#include "data/EmulatorContract.h"
#include "data/GameEntry.h"
#include "text/ControlBytes.h"

#include <array>
#include <set>
#include <string_view>

namespace bridge {
namespace {

using Arguments = std::vector<std::string>;

struct Context {
    const UaeConfig& config;
    const HostFiles& host;
    Translation& translation;
    int swap_images = 0; ///< the swap list's images handed over so far
};

/// One row of the mapping table: a configuration key and the fs-uae options its
/// non-empty value becomes.
struct OptionRule {
    const char* key;
    Arguments (*translate)(const std::string& value, Context& context);
};

[[noreturn]] void Refuse(const std::string& key, const std::string& value, const std::string& why)
{
    throw BadConfig("The setting " + key + "=" + text::EscapeControlBytes(value) + " " + why + ".");
}

unsigned long WholeNumber(const std::string& key, const std::string& value, unsigned long max)
{
    if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos)
        Refuse(key, value, "is not a whole number");
    const unsigned long number = std::stoul(value);
    if (number > max)
        Refuse(key, value, "is above " + std::to_string(max));
    return number;
}

bool YesNo(const std::string& key, const std::string& value)
{
    if (value == "true" || value == "yes")
        return true;
    if (value == "false" || value == "no")
        return false;
    Refuse(key, value, "is neither true nor false");
}

/// The value of `key` as one of `known` (first column), mapped to the second.
template <std::size_t N>
std::string_view OneOf(const std::string& key, const std::string& value,
    const std::array<std::pair<std::string_view, std::string_view>, N>& known)
{
    for (const auto& [name, mapped] : known)
        if (value == name)
            return mapped;
    Refuse(key, value, "is not a value the bridge knows");
}

Arguments Option(std::string_view name, std::string_view value)
{
    return { "--" + std::string(name) + "=" + std::string(value) };
}

// The emulator's memory sizes count chip memory in 512 KiB, slow ("bogo") memory
// in 256 KiB and fast memory in 1 MiB units; fs-uae counts all of them in KiB.
Arguments Memory(const char* key, const char* option, unsigned long unit_kib, const std::string& value)
{
    return Option(option, std::to_string(WholeNumber(key, value, 64) * unit_kib));
}

bool IsKeyboardLayout(const std::optional<std::string>& device)
{
    return device == "kbd1" || device == "kbd2" || device == "kbd3";
}

// fs-uae drives one joystick port from the keyboard at most ("cannot reuse" in its
// log otherwise). Port 1 is where games read the first player's joystick, so it
// takes the keyboard, and port 0 stays empty when both ports ask for it.
Arguments JoystickPort(int port, const std::string& key, const std::string& value, const UaeConfig& config)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> DEVICES { {
        { "mouse", "mouse" },
        { "kbd1", "keyboard" },
        { "kbd2", "keyboard" },
        { "kbd3", "keyboard" },
        { "none", "none" },
    } };
    std::string_view device = OneOf(key, value, DEVICES);
    if (port == 0 && device == "keyboard" && IsKeyboardLayout(config.Value("joyport1")))
        device = "none";
    return Option("joystick_port_" + std::to_string(port), device);
}

// fs-uae cuts a path longer than it opens and runs without the file, saying
// nothing; such a path goes through a short one.
std::string OpenablePath(
    const std::string& path, const std::string& described, const std::string& name, Context& context)
{
    if (path.size() <= FS_UAE_MAX_PATH)
        return path;
    std::string short_path;
    std::string problem;
    try {
        short_path = context.host.short_path(path, name);
    } catch (const std::runtime_error& error) {
        problem = error.what();
    }
    if (problem.empty() && short_path.size() > FS_UAE_MAX_PATH)
        problem = "the short link is too long itself";
    if (!problem.empty())
        throw BadConfig(described + " has a path of " + std::to_string(path.size()) + " bytes, longer than the "
            + std::to_string(FS_UAE_MAX_PATH)
            + " bytes fs-uae opens, and no short link to it can be made: " + text::EscapeControlBytes(problem) + ".");
    return short_path;
}

/// Refuses a disk that fs-uae cannot be handed: one that is not there, and one
/// that is no regular file.
void CheckDisk(const std::string& value, const std::string& described, Context& context)
{
    const DiskCheck check = context.host.disk(value);
    // fs-uae would start with the drive empty, and the player would see the
    // insert-disk screen with no word why.
    if (check.kind == DiskCheck::Kind::Missing)
        throw BadConfig(described
            + " is not there: it was moved or deleted, or lies on a drive that is not mounted. \"Scan new !\" in the "
              "launcher finds your disks where they are now.");
    // fs-uae waits for ever on a FIFO, and reads no folder or device as a disk.
    if (check.kind == DiskCheck::Kind::Other)
        throw BadConfig(described + " " + text::EscapeControlBytes(check.what) + ".");
}

Arguments Floppy(int drive, const std::string& value, Context& context)
{
    const std::string number = std::to_string(drive);
    const std::string described = "The disk " + value + " for drive DF" + number;
    CheckDisk(value, described, context);
    return Option("floppy_drive_" + number, OpenablePath(value, described, "df" + number, context));
}

// The swap list's disks go under the rules of the drives. fs-uae ends its list at
// the first number without an image, so the images it gets are numbered in order
// without a gap, whatever positions the configuration gives them.
Arguments SwapImage(const std::string& key, const std::string& value, Context& context)
{
    const std::string described = "The disk " + value + " of the swap list (" + key + ")";
    CheckDisk(value, described, context);
    const std::string number = std::to_string(context.swap_images++);
    return Option("floppy_image_" + number, OpenablePath(value, described, "image" + number, context));
}

Arguments Kickstart(const std::string& value, Context& context)
{
    const KickstartCheck check = context.host.kickstart(value);
    if (check.usable)
        return Option("kickstart_file", OpenablePath(value, "The Kickstart file " + value, "kickstart", context));
    context.translation.notes.push_back(
        "Kickstart " + value + ": " + check.reason + "; fs-uae runs its built-in replacement ROM (AROS)");
    return {};
}

/// The most hard drives fs-uae mounts (hard_drive_0 .. hard_drive_9).
constexpr std::size_t MAX_HARD_DRIVES = 10;

// One "filesystem2=rw,DH0:<volume>:<path>,<boot priority>" line, a host folder
// mounted as an Amiga hard drive, becomes fs-uae's hard_drive_<index> options.
Arguments HardDrive(std::size_t index, const std::string& value, Context& context)
{
    const char* key = "filesystem2";
    if (text::HoldsControlByte(value))
        Refuse(key, value, "holds a control character");
    const std::size_t comma = value.find(',');
    const std::string access = value.substr(0, comma);
    if (comma == std::string::npos || (access != "rw" && access != "ro"))
        Refuse(key, value, "does not begin with rw, or ro,");
    const std::size_t device_end = value.find(':', comma + 1);
    const std::size_t volume_end = device_end == std::string::npos ? device_end : value.find(':', device_end + 1);
    const std::size_t priority_start = value.rfind(',');
    if (volume_end == std::string::npos || priority_start < volume_end || priority_start == comma)
        Refuse(key, value, "is not of the form rw,<device>:<volume>:<folder>,<boot priority>");
    const std::string volume = value.substr(device_end + 1, volume_end - device_end - 1);
    const std::string path = value.substr(volume_end + 1, priority_start - volume_end - 1);
    std::string priority = value.substr(priority_start + 1);
    const bool negative = !priority.empty() && priority.front() == '-';
    if (WholeNumber(key, negative ? priority.substr(1) : priority, 128) > (negative ? 128u : 127u))
        Refuse(key, value, "has a boot priority outside -128 to 127");
    if (volume.empty() || path.empty())
        Refuse(key, value, "names no volume or no folder");
    const std::string drive = "hard_drive_" + std::to_string(index);
    Arguments arguments
        = Option(drive, OpenablePath(path, "The hard drive folder " + path, "dh" + std::to_string(index), context));
    arguments.push_back(Option(drive + "_label", volume).front());
    arguments.push_back(Option(drive + "_priority", priority).front());
    if (access == "ro")
        arguments.push_back(Option(drive + "_read_only", "1").front());
    return arguments;
}

// The mapping tables. Every key that reaches fs-uae is in them, or is the swap
// list or a hard drive, mapped on purpose: fs-uae silently drops what it does
// not understand. The machine and its drives come before the swap list, the
// other settings after it.
const OptionRule MACHINE_RULES[] = {
    { "chipset",
        [](const std::string& value, Context&) {
            static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> CHIPSETS { {
                { "ocs", "ocs" },
                { "ecs_agnus", "ecs_agnus" },
                { "ecs_denise", "ecs_denise" },
                { "ecs", "ecs" },
                { "aga", "aga" },
            } };
            const std::string_view chipset = OneOf("chipset", value, CHIPSETS);
            if (chipset == "aga")
                return Option("amiga_model", "A1200");
            Arguments arguments = Option("amiga_model", "A500");
            if (chipset != "ocs")
                arguments.push_back(Option("uae_chipset", chipset).front());
            return arguments;
        } },
    { "cpu_type",
        [](const std::string& value, Context&) {
            static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> CPUS { {
                { "68000", "68000" },
                { "68010", "68010" },
                { "68ec020", "68EC020" },
                { "68020", "68020" },
            } };
            return Option("cpu", OneOf("cpu_type", value, CPUS));
        } },
    { "chipmem_size",
        [](const std::string& value, Context&) { return Memory("chipmem_size", "chip_memory", 512, value); } },
    { "bogomem_size",
        [](const std::string& value, Context&) { return Memory("bogomem_size", "slow_memory", 256, value); } },
    { "fastmem_size",
        [](const std::string& value, Context&) { return Memory("fastmem_size", "fast_memory", 1024, value); } },
    { "kickstart_rom_file", Kickstart },
    { "floppy0", [](const std::string& value, Context& context) { return Floppy(0, value, context); } },
    { "floppy1", [](const std::string& value, Context& context) { return Floppy(1, value, context); } },
    { "floppy2", [](const std::string& value, Context& context) { return Floppy(2, value, context); } },
    { "floppy3", [](const std::string& value, Context& context) { return Floppy(3, value, context); } },
};

const OptionRule SETTING_RULES[] = {
    { "nr_floppies",
        [](const std::string& value, Context&) {
            const unsigned long count = WholeNumber("nr_floppies", value, 4);
            if (count == 0)
                Refuse("nr_floppies", value, "names no drive");
            return Option("floppy_drive_count", std::to_string(count));
        } },
    { "floppy_speed",
        [](const std::string& value, Context&) {
            return Option("floppy_drive_speed", std::to_string(WholeNumber("floppy_speed", value, 100000)));
        } },
    { "joyport0",
        [](const std::string& value, Context& context) { return JoystickPort(0, "joyport0", value, context.config); } },
    { "joyport1",
        [](const std::string& value, Context& context) { return JoystickPort(1, "joyport1", value, context.config); } },
    { "gfx_width",
        [](const std::string& value, Context&) {
            return Option("window_width", std::to_string(WholeNumber("gfx_width", value, 100000)));
        } },
    { "gfx_height",
        [](const std::string& value, Context&) {
            return Option("window_height", std::to_string(WholeNumber("gfx_height", value, 100000)));
        } },
    { "gfx_fullscreen_amiga",
        [](const std::string& value, Context&) {
            return Option("fullscreen", YesNo("gfx_fullscreen_amiga", value) ? "1" : "0");
        } },
    { "gfx_ntsc",
        [](const std::string& value, Context&) { return Option("ntsc_mode", YesNo("gfx_ntsc", value) ? "1" : "0"); } },
    // Not the old emulator's own: the key that WHDLoad ends a game with, which
    // fs-uae sends when it is asked to close, so that the game writes its saves.
    { data::WHDLOAD_QUIT_KEY,
        [](const std::string& value, Context&) {
            if (value.size() != 2 || value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                Refuse(data::WHDLOAD_QUIT_KEY, value, "is not a raw key code of two hexadecimal digits");
            return Option("whdload_quit_key", value);
        } },
    { "collision_level",
        [](const std::string& value, Context&) {
            static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> LEVELS { {
                { "none", "none" },
                { "sprites", "sprites" },
                { "playfields", "playfields" },
                { "full", "full" },
            } };
            return Option("uae_collision_level", OneOf("collision_level", value, LEVELS));
        } },
};

/// Adds the fs-uae options of `key`'s non-empty value to the translation, and
/// `key` to the keys that are `mapped`.
template <typename Translate>
void TranslateSetting(const std::string& key, Translate translate, Context& context, std::set<std::string>& mapped)
{
    mapped.insert(key);
    const auto value = context.config.Value(key);
    if (!value || value->empty())
        return;
    // A NUL would cut the argument short of what the log shows, and other
    // control bytes have no place in a path or a setting.
    if (text::HoldsControlByte(*value))
        Refuse(key, *value, "holds a control character");
    for (std::string& argument : translate(*value, context))
        context.translation.arguments.push_back(std::move(argument));
}

} // namespace

Translation TranslateConfig(const UaeConfig& config, const HostFiles& host)
{
    const std::vector<std::string> hard_drives = config.AllValues("filesystem2");
    if (config.Value("floppy0").value_or("").empty() && hard_drives.empty())
        throw BadConfig("The configuration names no disk for the first drive (floppy0).");
    if (hard_drives.size() > MAX_HARD_DRIVES)
        throw BadConfig("The configuration names " + std::to_string(hard_drives.size())
            + " hard drives (filesystem2), more than the " + std::to_string(MAX_HARD_DRIVES) + " fs-uae mounts.");

    Translation translation;
    Context context { config, host, translation };
    std::set<std::string> mapped { "filesystem2" };
    for (const OptionRule& rule : MACHINE_RULES)
        TranslateSetting(rule.key, rule.translate, context, mapped);
    // The swap list: every disk of a game of more than four, for the emulator's menu.
    for (int position = 0; position < data::MAX_DISKS; ++position) {
        const std::string key = data::SwapListKey(position);
        TranslateSetting(
            key, [&key](const std::string& value, Context& context) { return SwapImage(key, value, context); }, context,
            mapped);
    }
    for (const OptionRule& rule : SETTING_RULES)
        TranslateSetting(rule.key, rule.translate, context, mapped);

    for (std::size_t index = 0; index < hard_drives.size(); ++index)
        for (std::string& argument : HardDrive(index, hard_drives[index], context))
            translation.arguments.push_back(std::move(argument));

    std::string left_out;
    for (const auto& [key, value] : config.Values())
        if (!mapped.contains(key))
            left_out += (left_out.empty() ? "" : ", ") + key;
    if (!left_out.empty())
        translation.notes.push_back("No fs-uae equivalent, left out: " + left_out);
    return translation;
}

} // namespace bridge

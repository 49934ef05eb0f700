/*
 * Rebuilds the working copy from the pristine template on every call, edits fixed template lines
 * by index, appends any hard-drive and swap-list lines, and writes the result to the program
 * folder's configuration file. Each early return restores the working copy to the template. So
 * does a failed write, which rethrows the error. The caller therefore never sees a half-edited
 * copy unless the file was written.
 */
#include "launcher/WriteEmulatorConfig.h"

#include "data/EmulatorContract.h"
#include "data/GameEntry.h"
#include "launcher/ConfigFile.h"
#include "launcher/ConfigTemplate.h"
#include "launcher/ConfigVariants.h"
#include "launcher/WhdloadStart.h"
#include "text/AsciiText.h"

#include <stdexcept>

namespace launcher {
namespace {

// Keeps the line's key and "=" and puts `value` behind them.
void SetValue(std::vector<std::string>& lines, int index, const std::string& value)
{
    std::string& line = lines.at(static_cast<std::size_t>(index));
    // When the line has no "=", find gives npos and npos + 1 wraps to 0, so the whole line becomes
    // `value`; "floppy0=old" with "a.adf" becomes "floppy0=a.adf".
    line = line.substr(0, line.find('=') + 1) + value;
}

} // namespace

bool WriteEmulatorConfig(platform::FileSystem& files, const ConfigWorkspace& workspace,
    const std::string& config_number, const DiskPaths& disk_paths, const std::string& drive_count, bool fullscreen,
    platform::Label& status, const std::vector<std::string>& hard_drive_lines,
    const std::vector<std::string>& swap_list)
{
    std::vector<std::string>& memo1 = workspace.memo1;
    const std::vector<std::string>& memo2 = workspace.memo2;

    // The reset comes before the variant lookup, so even an unknown number leaves the working copy
    // equal to the template.
    memo1 = memo2;
    const ConfigVariant* variant = FindConfigVariant(config_number);
    if (variant == nullptr)
        return false;
    // Every later edit uses fixed indices, and FULLSCREEN_LINE is written with unchecked [], so a
    // template of any other length must be refused here.
    if (memo2.size() != static_cast<std::size_t>(CONFIG_LINE_COUNT))
        throw std::runtime_error("The emulator configuration template has not been built, so \"" + workspace.app_dir
            + data::CONFIG_FILE + "\" cannot be written; restart the program.");
    if (fullscreen)
        memo1[FULLSCREEN_LINE] = "gfx_fullscreen_amiga=true";

    const std::string kickstart_path = workspace.app_dir + variant->kickstart;
    if (!files.IsFile(kickstart_path)) {
        status.SetText(std::string("Status: ") + variant->kickstart + " not found !");
        // The fullscreen line may already have been changed above, so the copy is reset again.
        memo1 = memo2;
        return false;
    }
    // A line break would add lines to the file and let a file name set any
    // emulator option, such as a host folder mounted as a hard disk.
    bool unsafe = text::HoldsLineBreak(kickstart_path);
    // All paths are checked before any value is set, so a refusal edits nothing beyond the reset
    // that follows.
    for (const std::string& path : disk_paths)
        unsafe = unsafe || text::HoldsLineBreak(path);
    for (const std::string& line : hard_drive_lines)
        unsafe = unsafe || text::HoldsLineBreak(line);
    for (const std::string& path : swap_list)
        unsafe = unsafe || text::HoldsLineBreak(path);
    if (unsafe) {
        status.SetText("Status: a disk or Kickstart path holds a line break, not started !");
        memo1 = memo2;
        return false;
    }
    status.SetText("Status:");

    SetValue(memo1, KICKSTART_LINE, kickstart_path);
    for (int disk = 0; disk < 4; ++disk)
        SetValue(memo1, FIRST_FLOPPY_LINE + disk, disk_paths[static_cast<std::size_t>(disk)]);
    SetValue(memo1, DRIVE_COUNT_LINE, drive_count);
    SetValue(memo1, SOUND_OUTPUT_LINE, "exact");
    SetValue(memo1, PORT0_LINE, variant->port0);
    SetValue(memo1, PORT1_LINE, variant->port1);
    // The row's own changes come after the shared values, so they override them.
    for (const LineChange& change : variant->changes)
        memo1.at(static_cast<std::size_t>(change.index)) = change.line;
    // Only undoes the fullscreen option set above; a windowed start stays unchanged.
    if (variant->always_windowed && fullscreen)
        memo1[FULLSCREEN_LINE] = "gfx_fullscreen_amiga=false";
    // Fast memory is raised only for hard-drive starts; floppy games keep the template's value.
    if (!hard_drive_lines.empty()) {
        SetValue(memo1, FASTMEM_SIZE_LINE, std::to_string(WHDLOAD_FAST_MEMORY_MB));
        memo1.insert(memo1.end(), hard_drive_lines.begin(), hard_drive_lines.end());
    }
    // Behind the template, so that every template line keeps its index.
    for (std::size_t index = 0; index < swap_list.size() && index < static_cast<std::size_t>(data::MAX_DISKS); ++index)
        memo1.push_back(data::SwapListKey(static_cast<int>(index)) + "=" + swap_list[index]);

    try {
        WriteConfigFile(files, workspace.app_dir + data::CONFIG_FILE, memo1);
    } catch (...) {
        // The template is restored before rethrowing, so the caller gets the error with the
        // template intact.
        memo1 = memo2;
        throw;
    }
    return true;
}

} // namespace launcher

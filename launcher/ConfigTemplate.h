#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

/// Number of lines of the emulator configuration template.
inline constexpr int CONFIG_LINE_COUNT = 91;

/// Indices of the template lines that a launch fills, the fullscreen option sets
/// or a configuration variant changes.
inline constexpr int KICKSTART_LINE = 26; ///< kickstart_rom_file=
inline constexpr int FIRST_FLOPPY_LINE = 30; ///< floppy0= .. floppy3= follow it
inline constexpr int DRIVE_COUNT_LINE = 34; ///< nr_floppies=
inline constexpr int SOUND_OUTPUT_LINE = 37; ///< sound_output=
inline constexpr int PORT0_LINE = 60; ///< joyport0=
inline constexpr int PORT1_LINE = 61; ///< joyport1=
inline constexpr int WIDTH_LINE = 64; ///< gfx_width=
inline constexpr int CORRECT_ASPECT_LINE = 68; ///< gfx_correct_aspect=
inline constexpr int FULLSCREEN_LINE = 69; ///< gfx_fullscreen_amiga=
inline constexpr int CENTER_VERTICAL_LINE = 72; ///< gfx_center_vertical=
inline constexpr int CHIPSET_LINE = 77; ///< chipset=
inline constexpr int COLLISION_LEVEL_LINE = 78; ///< collision_level=
inline constexpr int FASTMEM_SIZE_LINE = 79; ///< fastmem_size=
inline constexpr int BOGOMEM_SIZE_LINE = 82; ///< bogomem_size=
inline constexpr int CHIPMEM_SIZE_LINE = 84; ///< chipmem_size=
inline constexpr int CPU_TYPE_LINE = 86; ///< cpu_type=

/// The template lines. Changes address lines by index, so the order here is part
/// of the file format.
inline constexpr std::array<const char*, CONFIG_LINE_COUNT> CONFIG_TEMPLATE_LINES = {
    "config_description=Zarvo Config",
    "config_info=",
    "floppy_speed=0",
    "gfx_32bit_blits=false",
    "enforcer=false",
    "win32.directx6=true",
    "win32.rom_path=",
    "win32.floppy_path=",
    "win32.hardfile_path=",
    "win32.middle_mouse=true",
    "win32.logfile=false",
    "win32.sound_style=waveout_looping",
    "win32.sound_tweak=1",
    "win32.sound_sync=0",
    "win32.sound_speed_tweak=0",
    "win32.sound_lag=50",
    "win32.map_drives=false",
    "win32.serial_port=none",
    "win32.parallel_port=none",
    "win32.iconified_nospeed=false",
    "win32.iconified_nosound=false",
    "win32.midiout_device=-1",
    "win32.midiin_device=-2",
    "win32.no_overlay=false",
    "use_gui=false",
    "use_debugger=false",
    "kickstart_rom_file=",
    "kickstart_key_file=",
    "kickshifter=false",
    "pci_devices=",
    "floppy0=",
    "floppy1=",
    "floppy2=",
    "floppy3=",
    "nr_floppies=",
    "parallel_on_demand=false",
    "serial_on_demand=false",
    "sound_output=",
    "sound_channels=stereo",
    "sound_bits=16",
    "sound_min_buff=1500",
    "sound_max_buff=1500",
    "sound_frequency=44100",
    "sound_interpol=none",
    "sound_pri_time=0",
    "sound_pri_cutoff=0",
    "comp_trustbyte=indirect",
    "comp_trustword=indirect",
    "comp_trustlong=indirect",
    "comp_trustnaddr=indirect",
    "comp_nf=true",
    "comp_constjump=true",
    "comp_flushmode=soft",
    "compforcesettings=true",
    "compfpu=true",
    "comp_midopt=false",
    "comp_lowopt=false",
    "avoid_dga=false",
    "avoid_vid=false",
    "cachesize=0",
    "joyport0=",
    "joyport1=",
    "bsdsocket_emu=false",
    "gfx_framerate=1",
    "gfx_width=640",
    "gfx_height=480",
    "gfx_lores=false",
    "gfx_linemode=double",
    "gfx_correct_aspect=true",
    "gfx_fullscreen_amiga=false",
    "gfx_fullscreen_picasso=false",
    "gfx_center_horizontal=smart",
    "gfx_center_vertical=smart",
    "gfx_colour_mode=16bit",
    "gfx_immediate_blits=false",
    "gfx_ntsc=false",
    "show_leds=false",
    "chipset=ecs",
    "collision_level=sprites",
    "fastmem_size=0",
    "a3000mem_size=0",
    "z3mem_size=0",
    "bogomem_size=0",
    "gfxcard_size=0",
    "chipmem_size=4",
    "finegrain_cpu_speed=2048",
    "cpu_type=68020",
    "cpu_compatible=false",
    "accuracy=2",
    "log_illegal_mem=false",
    "kbd_lang=us",
};

/// The key of a configuration line: the text before its first "=".
constexpr std::string_view KeyOf(std::string_view line)
{
    return line.substr(0, line.find('='));
}

/// Whether `line` has the key of template line `index`, so that it can stand in
/// that line's place.
constexpr bool KeepsKey(int index, std::string_view line)
{
    return index >= 0 && index < CONFIG_LINE_COUNT
        && KeyOf(line) == KeyOf(CONFIG_TEMPLATE_LINES[static_cast<std::size_t>(index)]);
}

static_assert(KeepsKey(KICKSTART_LINE, "kickstart_rom_file=") && KeepsKey(FIRST_FLOPPY_LINE, "floppy0=")
    && KeepsKey(FIRST_FLOPPY_LINE + 3, "floppy3=") && KeepsKey(DRIVE_COUNT_LINE, "nr_floppies=")
    && KeepsKey(SOUND_OUTPUT_LINE, "sound_output=") && KeepsKey(PORT0_LINE, "joyport0=")
    && KeepsKey(PORT1_LINE, "joyport1=") && KeepsKey(WIDTH_LINE, "gfx_width=")
    && KeepsKey(CORRECT_ASPECT_LINE, "gfx_correct_aspect=") && KeepsKey(FULLSCREEN_LINE, "gfx_fullscreen_amiga=")
    && KeepsKey(CENTER_VERTICAL_LINE, "gfx_center_vertical=") && KeepsKey(CHIPSET_LINE, "chipset=")
    && KeepsKey(COLLISION_LEVEL_LINE, "collision_level=") && KeepsKey(BOGOMEM_SIZE_LINE, "bogomem_size=")
    && KeepsKey(CHIPMEM_SIZE_LINE, "chipmem_size=") && KeepsKey(CPU_TYPE_LINE, "cpu_type="));

/// Fills the working copy `memo1` with the 91 template lines (appending to it) and
/// sets the pristine copy `memo2` to the same lines.
void BuildConfigTemplate(std::vector<std::string>& memo1, std::vector<std::string>& memo2);

} // namespace launcher

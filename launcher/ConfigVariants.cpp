#include "launcher/ConfigVariants.h"

#include <array>

namespace launcher {
namespace {

constexpr LineChange CPU_68000[] = { { 86, "cpu_type=68000" } };
constexpr LineChange ORIGINAL_CHIPSET[]
    = { { 77, "chipset=ocs" }, { 82, "bogomem_size=2" }, { 84, "chipmem_size=1" }, { 86, "cpu_type=68000" } };
constexpr LineChange NARROW_WINDOW[]
    = { { 64, "gfx_width=689" }, { 68, "gfx_correct_aspect=false" }, { 86, "cpu_type=68000" } };
constexpr LineChange AGA[] = { { 77, "chipset=aga" } };
constexpr LineChange PLAYFIELD_COLLISIONS[] = { { 78, "collision_level=playfields" } };
// The second change writes what the template already holds, so "52" gives the file of "50".
constexpr LineChange AGA_CENTRED[] = { { 77, "chipset=aga" }, { 72, "gfx_center_vertical=smart" } };

const std::array<ConfigVariant, 10> VARIANTS = { {
    { "01", "kick13.rom", "kbd1", "kbd2", {}, false },
    { "02", "kick13.rom", "mouse", "kbd1", {}, false },
    { "03", "kick13.rom", "kbd1", "kbd2", CPU_68000, false },
    { "04", "kick13.rom", "mouse", "kbd2", {}, false },
    { "05", "kick13.rom", "mouse", "kbd2", ORIGINAL_CHIPSET, false },
    { "11", "kick13.rom", "mouse", "kbd2", NARROW_WINDOW, true },
    { "20", "kick20.rom", "mouse", "kbd2", {}, false },
    { "50", "kick30.rom", "mouse", "kbd2", AGA, false },
    { "51", "kick30.rom", "mouse", "kbd2", PLAYFIELD_COLLISIONS, false },
    { "52", "kick30.rom", "mouse", "kbd2", AGA_CENTRED, false },
} };

} // namespace

std::span<const ConfigVariant> ConfigVariants()
{
    return VARIANTS;
}

const ConfigVariant* FindConfigVariant(const std::string& number)
{
    for (const ConfigVariant& variant : VARIANTS) {
        if (number == variant.number)
            return &variant;
    }
    return nullptr;
}

} // namespace launcher

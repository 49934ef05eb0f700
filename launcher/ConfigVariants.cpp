/*
 * Holds one row per configuration number, each naming a kickstart file, the two joystick port
 * values and the template lines it replaces, and looks rows up by number. Two compile-time checks
 * tie the table to the template and to the contract: every change must keep its line's key, and
 * the rows must follow the contract's numbers in order.
 */
#include "launcher/ConfigVariants.h"

#include "data/EmulatorContract.h"
#include "launcher/ConfigTemplate.h"

#include <array>

namespace launcher {
namespace {

constexpr LineChange CPU_68000[] = { { CPU_TYPE_LINE, "cpu_type=68000" } };
// Besides the chipset and memory, this variant forces the 68000 CPU, as NARROW_WINDOW also does.
constexpr LineChange ORIGINAL_CHIPSET[] = { { CHIPSET_LINE, "chipset=ocs" }, { BOGOMEM_SIZE_LINE, "bogomem_size=2" },
    { CHIPMEM_SIZE_LINE, "chipmem_size=1" }, { CPU_TYPE_LINE, "cpu_type=68000" } };
constexpr LineChange NARROW_WINDOW[] = { { WIDTH_LINE, "gfx_width=689" },
    { CORRECT_ASPECT_LINE, "gfx_correct_aspect=false" }, { CPU_TYPE_LINE, "cpu_type=68000" } };
constexpr LineChange AGA[] = { { CHIPSET_LINE, "chipset=aga" } };
constexpr LineChange PLAYFIELD_COLLISIONS[] = { { COLLISION_LEVEL_LINE, "collision_level=playfields" } };
// The second change writes what the template already holds, so "52" gives the file of "50".
constexpr LineChange AGA_CENTRED[]
    = { { CHIPSET_LINE, "chipset=aga" }, { CENTER_VERTICAL_LINE, "gfx_center_vertical=smart" } };

// Row order matters: the check below compares row i with the contract's i-th number.
constexpr std::array<ConfigVariant, data::CONFIG_NUMBERS.size()> VARIANTS = { {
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

constexpr bool EveryChangeKeepsItsKey()
{
    for (const ConfigVariant& variant : VARIANTS) {
        for (const LineChange& change : variant.changes) {
            if (!KeepsKey(change.index, change.line))
                return false;
        }
    }
    return true;
}
static_assert(EveryChangeKeepsItsKey(), "a variant's change must keep the key of the template line it replaces");

constexpr bool HoldsTheContractsNumbers()
{
    for (std::size_t i = 0; i < VARIANTS.size(); ++i) {
        if (VARIANTS[i].number != data::CONFIG_NUMBERS[i])
            return false;
    }
    return true;
}
static_assert(
    HoldsTheContractsNumbers(), "the table has one row per configuration number of the contract, in its order");

} // namespace

// A linear search by text, so "5" finds nothing because the row is "05".
const ConfigVariant* FindConfigVariant(const std::string& number)
{
    for (const ConfigVariant& variant : VARIANTS) {
        if (number == variant.number)
            return &variant;
    }
    return nullptr;
}

} // namespace launcher

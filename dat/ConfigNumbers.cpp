/*
 * Decides whether a configuration number may be requested, and whether a game name calls for an
 * AGA machine.
 */
#include "dat/ConfigNumbers.h"

#include "launcher/ConfigVariants.h"

namespace dat {

bool IsConfigNumber(const std::string& number)
{
    return number == "00" || launcher::FindConfigVariant(number) != nullptr;
}

bool FlagsAga(std::string_view name)
{
    return name.find("(AGA)") != std::string_view::npos || name.find("(A1200)") != std::string_view::npos;
}

} // namespace dat

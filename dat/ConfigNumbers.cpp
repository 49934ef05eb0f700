#include "dat/ConfigNumbers.h"

#include "launcher/ConfigVariants.h"

namespace dat {
namespace {

bool FlagsAga(const std::string& name)
{
    return name.find("(AGA)") != std::string::npos || name.find("(A1200)") != std::string::npos;
}

} // namespace

bool IsConfigNumber(const std::string& number)
{
    return number == "00" || launcher::FindConfigVariant(number) != nullptr;
}

std::string ConfigNumberFor(const std::string& game_name, const std::string& dat_name, const std::string& chosen)
{
    return FlagsAga(game_name) || FlagsAga(dat_name) ? AGA_CONFIG : chosen;
}

} // namespace dat

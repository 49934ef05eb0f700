#include "dat/ConfigNumbers.h"

#include "data/EmulatorContract.h"

namespace dat {

bool IsConfigNumber(const std::string& number)
{
    return number == data::NO_CONFIG_NUMBER || data::HasConfigVariant(number);
}

bool FlagsAga(std::string_view name)
{
    return name.find("(AGA)") != std::string_view::npos || name.find("(A1200)") != std::string_view::npos;
}

} // namespace dat

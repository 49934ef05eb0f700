#include "dat/ConfigNumbers.h"

#include "launcher/ConfigVariants.h"

namespace dat {

bool IsConfigNumber(const std::string& number)
{
    return number == "00" || launcher::FindConfigVariant(number) != nullptr;
}

bool FlagsAga(std::string_view name)
{
    for (std::size_t open = name.find("(A"); open != std::string_view::npos; open = name.find("(A", open + 2)) {
        const std::string_view flag = name.substr(open);
        if (flag.starts_with("(AGA)") || flag.starts_with("(A1200)"))
            return true;
    }
    return false;
}

} // namespace dat

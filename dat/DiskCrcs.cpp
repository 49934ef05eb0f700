#include "dat/DiskCrcs.h"

namespace dat {

bool DiskCrcs::HoldsOneTwice() const
{
    for (int a = 0; a < count; ++a) {
        for (int b = a + 1; b < count; ++b) {
            if (values[static_cast<std::size_t>(a)] == values[static_cast<std::size_t>(b)])
                return true;
        }
    }
    return false;
}

} // namespace dat

/*
 * Pins an unset TZ to the system zone file and applies it.
 */
#include "platform/linux/PinLocalTimeZone.h"

#include <cstdlib>
#include <ctime>

namespace platform::linux_desktop {

void PinLocalTimeZone()
{
    ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
}

} // namespace platform::linux_desktop

#pragma once

namespace platform::linux_desktop {

/// When TZ is unset, sets it to ":/etc/localtime", the zone glibc uses anyway
/// without it: local time stays the same for this process and the programs it
/// starts, but each time conversion (libzip converts every archive entry's time)
/// no longer checks the zone file again. A TZ already set, even empty, is kept.
/// Call it at the start of main, before any thread exists. Never throws.
void PinLocalTimeZone();

} // namespace platform::linux_desktop

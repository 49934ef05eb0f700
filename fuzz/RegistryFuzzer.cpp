// Reads any bytes as a Wine registry file and looks up the emulator's version.
#include "platform/linux/WineRegistryVersionSource.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::linux_desktop::FindRegistryValue(text, "Software\\CodePoet Computing\\WinUAE", "Version");
    return 0;
}

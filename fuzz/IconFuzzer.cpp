// Reads any bytes as a WHDLoad game's icon and as its slave, as a start does
// when it builds the command line of the start-up script.
#include "launcher/IconToolTypes.h"
#include "launcher/WhdloadSlave.h"
#include "launcher/WhdloadStart.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const std::optional<launcher::IconInfo> icon = launcher::ParseIcon(bytes)) {
        int quit_key = 0;
        const std::string line = launcher::WhdloadCommandLine("Game.slave", icon->tool_types, quit_key);
        // Whatever the icon holds, the script gets one line with a usable quit key.
        if (line.find_first_of("\r\n") != std::string::npos || quit_key <= 0 || quit_key > 0x7F)
            std::abort();
    }
    launcher::ReadSlaveKickstarts(bytes);
    return 0;
}

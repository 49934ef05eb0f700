#include "scanner/DamagedImage.h"

namespace scanner {

DamagedImage MakeDamagedImage(const std::string& path, const std::string& reason)
{
    return DamagedImage("Cannot read the packed disk image \"" + path + "\": " + reason);
}

} // namespace scanner

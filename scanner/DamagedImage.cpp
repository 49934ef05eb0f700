/*
 * Adds the image path to the damage reason, keeping its own CRC-32 for matching.
 */
#include "scanner/DamagedImage.h"

namespace scanner {

DamagedImage MakeDamagedImage(const std::string& path, const DamagedImage& damage)
{
    return DamagedImage("Cannot read the packed disk image \"" + path + "\": " + damage.what(), damage.own_crc);
}

} // namespace scanner

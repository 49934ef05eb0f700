// Reads any bytes as a gzip'd disk image (".adz"): a damaged one must be
// refused with DamagedImage, never read out of bounds or inflated past the limit.
#include "scanner/DamagedImage.h"
#include "scanner/GzipDiskCrc.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // A small limit keeps each run short; the reading is the same at any limit.
    constexpr std::uint64_t LIMIT = 4u << 20;
    try {
        scanner::ReadGzipDiskCrc(std::string_view(reinterpret_cast<const char*>(data), size), LIMIT);
    } catch (const scanner::DamagedImage&) {
    }
    return 0;
}

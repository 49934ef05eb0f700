// Decodes any bytes as a screenshot for the 224 x 179 picture area.
#include "fuzz/MemoryFile.h"
#include "platform/linux/JpegDecoder.h"

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static fuzzing::MemoryFile file;
    file.Fill(data, size);
    try {
        platform::linux_desktop::DecodeJpeg(file.Path(), 224, 179);
    } catch (const std::runtime_error&) {
        // A refused picture is an expected outcome.
    }
    return 0;
}

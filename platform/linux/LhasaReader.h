#pragma once

#include "platform/LhaReader.h"

namespace platform::linux_desktop {

/// LHA archives through lhasa, which unpacks the methods of LHA and LHarc
/// (-lh0- to -lh7-, -lhx-, -lz4-, -lz5-, -lzs-) and PMarc (-pm0- to -pm2-);
/// LZX archives are another format, which it does not read.
class LhasaReader : public LhaReader {
public:
    std::unique_ptr<LhaArchive> Open(std::unique_ptr<InputFile> file) override;
};

} // namespace platform::linux_desktop

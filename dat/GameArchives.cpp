#include "dat/GameArchives.h"

#include "text/AsciiText.h"

namespace dat {

bool IsGameArchiveName(std::string_view name)
{
    constexpr std::size_t EXTENSION_LENGTH = 4;
    if (name.size() <= EXTENSION_LENGTH)
        return false;
    const std::string extension = text::LowerAsciiText(name.substr(name.size() - EXTENSION_LENGTH));
    return extension == ".lha" || extension == ".lzx";
}

} // namespace dat

/*
 * Maps the last four characters of a name, compared without case, to an image kind through a fixed
 * table; a shorter name or any other ending gives nothing.
 */
#include "scanner/ImageKind.h"

#include "text/AsciiText.h"

namespace scanner {
namespace {

struct Extension {
    std::string_view text;
    ImageKind kind;
};

constexpr Extension EXTENSIONS[] = {
    { ".adf", ImageKind::Plain },
    { ".adz", ImageKind::Gzip },
    { ".dms", ImageKind::DiskMasher },
    { ".lha", ImageKind::Plain },
    { ".lzx", ImageKind::Plain },
};

} // namespace

std::optional<ImageKind> ImageKindOf(std::string_view name)
{
    // Every extension in the table is a dot and three letters, so one tail comparison serves:
    // "Game.ADZ" ends in ".ADZ" and is Gzip.
    constexpr std::size_t LENGTH = 4;
    if (name.size() < LENGTH)
        return std::nullopt;
    const std::string_view tail = name.substr(name.size() - LENGTH);
    for (const Extension& extension : EXTENSIONS) {
        if (text::EqualsIgnoreCase(tail, extension.text))
            return extension.kind;
    }
    return std::nullopt;
}

} // namespace scanner

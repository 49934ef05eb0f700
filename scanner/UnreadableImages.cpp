/*
 * Builds the end-of-scan message for images that could not be read, one CR-separated line per
 * named reason.
 */
#include "scanner/UnreadableImages.h"

namespace scanner {

std::string UnreadableImagesMessage(const std::vector<std::string>& reasons)
{
    const bool one = reasons.size() == 1;
    std::string text = "Could not read " + std::to_string(reasons.size()) + (one ? " disk image" : " disk images")
        + "; the scan went on without " + (one ? "it:" : "them:");
    // With 12 reasons, the first 10 each get a line and "and 2 more" follows; an empty list gives
    // only the heading, with the count 0.
    for (std::size_t i = 0; i < reasons.size() && i < UNREADABLE_NAMED; ++i)
        text += "\r" + reasons[i];
    if (reasons.size() > UNREADABLE_NAMED)
        text += "\rand " + std::to_string(reasons.size() - UNREADABLE_NAMED) + " more";
    return text;
}

} // namespace scanner

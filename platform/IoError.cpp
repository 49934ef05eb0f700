/*
 * Builds an IoError message from the action, the quoted path and the errno value's strerror text.
 */
#include "platform/IoError.h"

#include <cstring>

namespace platform {

IoError MakeIoError(const std::string& action, const std::string& path, int errno_value)
{
    return IoError("Cannot " + action + " \"" + path + "\": " + std::strerror(errno_value));
}

} // namespace platform

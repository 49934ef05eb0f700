#pragma once

#include <string>

namespace platform {

/// What the emulator's installation left as its "Version" value.
struct InstalledVersion {
    bool exists = false; ///< the value is present (also when it is not a text)
    bool is_text = false; ///< the value holds a text
    std::string text; ///< the text, when is_text
};

/// Reads the installed emulator's version value; never throws.
class VersionSource {
public:
    virtual ~VersionSource() = default;

    virtual InstalledVersion ReadVersion() = 0;
};

} // namespace platform

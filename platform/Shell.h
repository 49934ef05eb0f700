#pragma once

#include <string>

namespace platform {

/// The desktop's "open": a file with the program associated with its type, an
/// address with the web browser. Never a shell command line. The result is not
/// reported.
class Shell {
public:
    virtual ~Shell() = default;

    virtual void OpenFile(const std::string& path) = 0;
    virtual void OpenAddress(const std::string& address) = 0;
};

} // namespace platform

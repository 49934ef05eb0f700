#pragma once

#include "platform/Shell.h"

namespace platform::qt {

/// Opens files and addresses through the desktop (xdg-open on Linux), never
/// through a shell command line; the result is not examined.
class QtShell : public Shell {
public:
    void OpenFile(const std::string& path) override;
    void OpenAddress(const std::string& address) override;
};

} // namespace platform::qt

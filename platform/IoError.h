#pragma once

#include <stdexcept>
#include <string>

namespace platform {

/// A file could not be opened, read or written; the message names the file and
/// the system's reason.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An IoError for `path` with the text of `errno_value`.
IoError MakeIoError(const std::string& action, const std::string& path, int errno_value);

} // namespace platform

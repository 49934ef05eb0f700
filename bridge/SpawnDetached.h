#pragma once

#include <sys/types.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace bridge {

/// A program could not be started; `error` is the errno value (ENOENT: not found).
class SpawnError : public std::runtime_error {
public:
    SpawnError(const std::string& message, int error)
        : std::runtime_error(message)
        , error(error)
    {
    }
    int error;
};

/// Starts `program`, found on PATH, with `arguments` and this process's environment
/// plus `extra_environment` ("NAME=value", replacing a variable of that name), in a
/// session of its own and with standard input and output on /dev/null, and returns
/// its process id without waiting for it. Throws SpawnError when it cannot start.
pid_t SpawnDetached(const std::string& program, const std::vector<std::string>& arguments,
    const std::vector<std::string>& extra_environment);

} // namespace bridge

#pragma once

#include <string>
#include <sys/stat.h>

namespace platform::linux_desktop {

/// Opens the file at `path` for reading without ever waiting on it: a FIFO, a
/// socket or a device is opened without waiting for a writer and turned away at
/// once. Returns the descriptor (blocking reads, closed on exec), or -1 with errno
/// set: the open's own error, EISDIR for a folder, and ENOENT for anything else
/// that is not a regular file, so that every reader treats it like a broken link.
/// `info`, when given, receives the open file's status.
int OpenRegularFile(const std::string& path, struct stat* info = nullptr);

/// Reads the whole file at `path`, opened as OpenRegularFile() does, into `content`.
/// Returns 0, or the errno of the failure.
int ReadRegularFile(const std::string& path, std::string& content);

} // namespace platform::linux_desktop

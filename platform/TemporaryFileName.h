#pragma once

#include "platform/FileSystem.h"

#include <cstdint>
#include <string>

namespace platform {

/// The name of the temporary file that FileSystem::ReplaceFile writes for `path`,
/// as a mkstemp() template: "." + the file's name + ".tmp-XXXXXX" in the file's own
/// folder, hidden and recognisable as the replace's own.
std::string TemporaryFileTemplate(const std::string& path);

/// Whether `name` is the name of a temporary file that FileSystem::ReplaceFile
/// makes for the file named `file_name`: "." + `file_name` + ".tmp-" and the six
/// letters or digits that mkstemp() puts in place of "XXXXXX".
bool IsTemporaryFileName(const std::string& name, const std::string& file_name);

/// Deletes the temporary files of `file_name` in `folder` (ending in "/") that a
/// process left when it died between writing and renaming one: plain files (no
/// folder, no link) whose names pass IsTemporaryFileName and that were last
/// modified before `before_ns` (nanoseconds since 1970, the start of the running
/// process), so that a process writing one right now keeps it. Failures are not
/// reported: a file that cannot go stays for a later run.
void RemoveStaleTemporaryFiles(
    FileSystem& files, const std::string& folder, const std::string& file_name, std::int64_t before_ns);

} // namespace platform

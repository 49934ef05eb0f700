#pragma once

#include "platform/FileSystem.h"
#include "platform/LhaReader.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace launcher {

/// A file of an archive is refused above this unpacked size: far above any file
/// of an installed Amiga game, while a hostile archive cannot fill the disk.
inline constexpr std::uint64_t MAX_UNPACKED_FILE_SIZE = 256ull * 1024 * 1024;
/// The whole archive is refused once its files together go above this.
inline constexpr std::uint64_t MAX_UNPACKED_TOTAL_SIZE = 1024ull * 1024 * 1024;
/// The archive is refused once it holds more entries than this.
inline constexpr std::uint64_t MAX_UNPACKED_ENTRIES = 100000;

/// The limits an archive is held to.
struct UnpackLimits {
    std::uint64_t file_size = MAX_UNPACKED_FILE_SIZE;
    std::uint64_t total_size = MAX_UNPACKED_TOTAL_SIZE;
    std::uint64_t entries = MAX_UNPACKED_ENTRIES;
};

/// An archive could not be unpacked; the message names the archive and the reason.
class UnpackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Unpacks the LHA archive at `archive_path` into `game_folder` (no trailing
/// "/") unless that folder exists already: a game folder holds the game's saves,
/// so nothing in it is ever replaced. The archive goes first into a hidden
/// temporary folder beside it, which is renamed into place when everything is unpacked,
/// so that a failed or interrupted unpacking never leaves half a game. Returns
/// whether it unpacked. Entries with an absolute path, an empty part, "." or
/// "..", a ":" or a control byte, links, and files or archives above `limits`
/// are refused. Throws UnpackError naming the archive when the archive cannot
/// be read, is refused or cannot be written out; the temporary folder is then
/// gone again.
bool UnpackGameArchive(platform::FileSystem& files, platform::LhaReader& lha, const std::string& archive_path,
    const std::string& game_folder, const UnpackLimits& limits = {});

/// Deletes the folder at `path` and everything in it, links without following
/// them; returns whether it is gone.
bool DeleteFolderTree(platform::FileSystem& files, const std::string& path);

} // namespace launcher

#pragma once

#include "platform/FileSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace scanner {

/// Walks the folder part of `pattern` (everything up to and including its last
/// "/") depth first and calls `found` with folder + name for every file whose
/// name matches the mask (the rest of the pattern): a folder's files in listing
/// order, then its sub-folders one after the other. Folders whose names begin with
/// "." are not entered; links to folders are followed, but each real folder
/// (device and inode) is entered once per call, by the first way that reaches
/// it. Names holding CR or LF are skipped. A folder that
/// cannot be listed contributes nothing. Never throws for the file system.
void FindFiles(
    platform::FileSystem& files, const std::string& pattern, const std::function<void(const std::string& path)>& found);

/// FindFiles that walks `folder` (ending in "/") and calls `found` for every file
/// whose name `wanted` accepts.
void FindFiles(platform::FileSystem& files, const std::string& folder,
    const std::function<bool(const std::string& name)>& wanted,
    const std::function<void(const std::string& path)>& found);

/// Inserts `paths` into the sorted list `sorted` (order without case), keeping
/// duplicates: equal paths go after those already present, in the given order.
void InsertSortedIgnoreCase(std::vector<std::string>& sorted, std::vector<std::string> paths);

/// Adds every disk image matching `pattern` (folder + "*.adf") below its folder to
/// `box`, which stays sorted without case; nothing is ever removed from it.
void FindAdfFiles(platform::FileSystem& files, const std::string& pattern, std::vector<std::string>& box);

/// Adds every disk image below `root` (ending in "/") whose extension ImageKindOf
/// knows (".adf", ".adz", ".dms", ".lha", ".lzx", without case) to `box`, which
/// stays sorted without case; nothing is ever removed from it.
void FindImageFiles(platform::FileSystem& files, const std::string& root, std::vector<std::string>& box);

/// Appends every zip archive matching `pattern` (folder + "*.zip") below its folder
/// to `boxzip`, in the order found; nothing is ever removed from it.
void FindZipFiles(platform::FileSystem& files, const std::string& pattern, std::vector<std::string>& boxzip);

} // namespace scanner

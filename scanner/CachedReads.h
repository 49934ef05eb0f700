#pragma once

#include "platform/FileSystem.h"
#include "platform/ZipReader.h"
#include "scanner/ScanCache.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace scanner {

/// FileCrc32Between(path, files, between), unless `cache` (may be null) holds the
/// image unchanged: then its remembered CRC-32, without opening the file. A file
/// read whole, or found unchanged, is remembered in `cache` for the next scan.
std::optional<uint32_t> CachedImageCrc32(
    const std::string& path, platform::FileSystem& files, ScanCache* cache, const std::function<bool()>& between);

/// zip.ReadDirectory(path), unless `cache` (may be null) holds the archive
/// unchanged: then its remembered directory, without opening the file. A
/// directory read whole, or found unchanged, is remembered in `cache`; one read
/// with an error is not, so that its message comes again.
platform::ZipDirectory CachedArchiveDirectory(
    const std::string& path, platform::FileSystem& files, platform::ZipReader& zip, ScanCache* cache);

} // namespace scanner

#pragma once

#include "form/Form.h"
#include "scanner/MatchDiskCrc.h"

#include <string>

namespace scanner {

/// The working part of a scan below `root` (ending in "/"): adds the disk images
/// and zip archives found there to `box` and `boxzip`, sets `Gauge4` to their
/// total, then reads the CRC-32 of every image and the directory of every archive
/// in the lists, advancing the gauge by one per file, and passes each found disk
/// to MatchDiskCrc with `record`. A damaged archive is reported in a message box
/// and the scan goes on with the entries read before the damage. Returns false
/// when FormState::stop_requested was found set after an event pump or a file;
/// nothing is recorded after that. Throws platform::IoError for an image that
/// exists but cannot be read, and whatever `record` throws.
bool IdentifyDisks(catalogue::Form& form, const std::string& root, const DiskRecorder& record);

} // namespace scanner

#pragma once

#include <string>
#include <unordered_set>

namespace dat {

/// The picture id of a game whose disk records (a game entry without its picture id)
/// are `disk_records`: a capital letter and four digits or capitals, drawn from the
/// CRC fields alone, so that the same disks get the same id at every import; when
/// `taken` holds that id, the next free one. Ids that begin with a
/// letter never name the numbered screenshots of a shipped database, so a game
/// shows the default picture until the user adds "pic/<id>.jpg".
std::string PictureIdFor(const std::string& disk_records, const std::unordered_set<std::string>& taken);

} // namespace dat

#pragma once

#include <string>
#include <vector>

namespace testing_support {

/// One <game> of one <rom> for a test DAT; an empty `crc` leaves the attribute out.
struct DatGame {
    std::string name;
    std::string crc;
};

/// A Logiqx XML DAT holding `games` in order, under the header name `dat_name`.
std::string DatXml(const std::vector<DatGame>& games, const std::string& dat_name = "Test DAT");

/// The lines of a game database text as IniStore::ListAllLines gives them.
std::vector<std::string> StoreLines(const std::string& database);

/// The game lines of a database text: every line with a key but the count "ROMS=".
std::vector<std::string> GameLines(const std::string& database);

/// GameLines() without the picture id that ends each line.
std::vector<std::string> GameLinesWithoutPictures(const std::string& database);

} // namespace testing_support

#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dat {

/// A DAT file that cannot be read as XML; the message names the file, the line and
/// the parser's reason.
class DatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What the crc attribute of a <rom> holds.
enum class CrcField { Valid, Missing, Malformed };

/// One file (<rom>) of a game of a DAT file; its name lies in the parsed document.
struct DatRom {
    std::string_view game_name; ///< the name attribute of its <game> (or <machine>)
    CrcField crc_field = CrcField::Missing;
    std::uint32_t crc = 0; ///< the value of a valid crc attribute: 8 hexadecimal digits
    int index_in_game = 1; ///< 1 for the first <rom> of its game
    int roms_in_game = 1; ///< how many <rom> elements its game holds
};

/// What the import needs of one DAT file.
struct DatContents {
    std::string name; ///< the header's <name>; empty when missing
    std::vector<DatRom> roms; ///< in file order
    std::shared_ptr<const void> document; ///< holds the texts that `roms` view
};

/// Parses the Logiqx XML DAT `bytes` (UTF-8, UTF-16 or as its declaration says);
/// texts come out in UTF-8. Throws DatError naming `file_name`, the line and the
/// parser's reason when the bytes are not well-formed XML or hold no <datafile>.
DatContents ReadDat(const std::string& file_name, std::string_view bytes);

} // namespace dat

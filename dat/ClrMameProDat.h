#pragma once

#include "dat/DatFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace dat {

/// What a DAT in clrmamepro's text format holds for the import.
struct ClrMameProDat {
    std::string name; ///< the name of the "clrmamepro ( ... )" block; empty when missing
    std::vector<DatGame> games; ///< every game, machine or resource block, in file order
};

/// Whether `bytes` are in clrmamepro's text format rather than XML: their first
/// character after a UTF-8 byte order mark, blanks and "//" comments is a letter,
/// which begins a block name such as "clrmamepro" or "game". XML begins with "<",
/// or with a byte order mark or NUL bytes in UTF-16 and UTF-32.
bool IsClrMameProText(std::string_view bytes);

/// Parses `bytes` as clrmamepro's text format: blocks `word ( key value ... )`, each
/// value a quoted text (`\"` and `\\` are escapes), a bare word or a block. Game
/// blocks give their "name" and, for each "rom" block, its "crc"; other keys and
/// blocks are read and passed over. Throws DatError naming `file_name`, the line and
/// the reason for a quoted text or block left open, a ")" that closes nothing, a key
/// without a value, a value where a key belongs, and a NUL byte.
ClrMameProDat ReadClrMameProDat(const std::string& file_name, std::string_view bytes);

} // namespace dat

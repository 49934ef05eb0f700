// Reads any bytes as a DAT in clrmamepro's text format. What it reads, written back
// as text, must read as the same games: names, CRC fields and archive flags.
#include "dat/ClrMameProDat.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

/// `text` as a quoted text of the format.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Written(const dat::ClrMameProDat& dat)
{
    std::string text = "clrmamepro ( name " + Quoted(dat.name) + " )\n";
    for (const dat::DatGame& game : dat.games) {
        text += "game ( name " + Quoted(game.name);
        for (const dat::DatCrc& crc : game.roms) {
            text += game.archive ? " rom ( name \"game.lha\"" : " rom ( name \"disk.adf\"";
            if (crc.field == dat::CrcField::Valid) {
                char hex[9];
                std::snprintf(hex, sizeof hex, "%08x", crc.value);
                text += std::string(" crc ") + hex;
            } else if (crc.field == dat::CrcField::Malformed) {
                text += " crc x";
            }
            text += " )";
        }
        text += " )\n";
    }
    return text;
}

bool Same(const dat::DatGame& a, const dat::DatGame& b)
{
    if (a.name != b.name || a.archive != b.archive || a.roms.size() != b.roms.size())
        return false;
    for (std::size_t i = 0; i < a.roms.size(); ++i) {
        if (a.roms[i].field != b.roms[i].field || a.roms[i].value != b.roms[i].value)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    dat::ClrMameProDat first;
    try {
        first = dat::ReadClrMameProDat("fuzz.dat", bytes);
    } catch (const dat::DatError&) {
        return 0;
    }
    // A name read from a quoted text holds no line break, so it can be written back;
    // a game without a name block reads back with the empty name it had.
    const dat::ClrMameProDat again = dat::ReadClrMameProDat("again.dat", Written(first));
    if (again.name != first.name || again.games.size() != first.games.size())
        std::abort();
    for (std::size_t i = 0; i < first.games.size(); ++i) {
        if (!Same(first.games[i], again.games[i]))
            std::abort();
    }
    return 0;
}

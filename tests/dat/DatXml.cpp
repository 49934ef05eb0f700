/*
 * Builds inputs and reads outputs for the DAT import tests. DatXml writes games as an XML DAT with
 * escaped names. StoreLines splits a database text at CRLF, and GameLines and
 * GameLinesWithoutPictures filter and trim those lines.
 */
#include "tests/dat/DatXml.h"

namespace testing_support {
namespace {

// Escapes only &, < and ", which is enough for element text and double-quoted attribute values.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string DatXml(const std::vector<DatGame>& games, const std::string& dat_name)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<datafile>\n\t<header>\n\t\t<name>"
        + Escaped(dat_name) + "</name>\n\t</header>\n";
    for (const DatGame& game : games) {
        // Each game gets one rom named after it plus .adf with size 901120; the CRC text is
        // inserted unescaped.
        xml += "\t<game name=\"" + Escaped(game.name) + "\">\n\t\t<rom name=\"" + Escaped(game.name)
            + ".adf\" size=\"901120\"" + (game.crc.empty() ? std::string() : " crc=\"" + game.crc + "\"")
            + "/>\n\t</game>\n";
    }
    return xml + "</datafile>\n";
}

std::vector<std::string> StoreLines(const std::string& database)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only text ended by CRLF becomes a line, so blank lines give empty entries and "[A]\r\n\r\nx"
    // yields {"[A]", ""} without x.
    for (std::size_t end = database.find("\r\n"); end != std::string::npos; end = database.find("\r\n", start)) {
        lines.push_back(database.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> GameLines(const std::string& database)
{
    std::vector<std::string> lines;
    for (const std::string& line : StoreLines(database)) {
        if (line.find('=') != std::string::npos && !line.starts_with("ROMS="))
            lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> GameLinesWithoutPictures(const std::string& database)
{
    std::vector<std::string> lines = GameLines(database);
    for (std::string& line : lines)
        line.resize(line.size() - 5);
    return lines;
}

} // namespace testing_support

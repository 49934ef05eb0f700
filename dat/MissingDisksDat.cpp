#include "dat/MissingDisksDat.h"

#include "data/CrcText.h"
#include "text/ControlBytes.h"

#include <set>

namespace dat {
namespace {

/// `text` for an XML attribute: printable (XML 1.0 has no way to write most
/// control bytes) with the characters of the markup escaped.
std::string XmlAttribute(const std::string& text)
{
    std::string escaped;
    for (const char c : text::PrintableText(text)) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string LowerCrcText(std::uint32_t crc)
{
    std::string text = data::CrcText(crc);
    for (char& c : text)
        c = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

} // namespace

std::string MissingDisksDat(const CollectionReport& report)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
                      "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
                      "<datafile>\n"
                      "\t<header>\n"
                      "\t\t<name>Missing disks</name>\n"
                      "\t\t<description>Disks missing from the incomplete games of a collection</description>\n"
                      "\t</header>\n";
    std::set<std::uint32_t> written;
    for (const ReportGame& game : report.incomplete) {
        for (const ReportDisk& disk : game.disks) {
            if (disk.found != nullptr || !written.insert(disk.crc).second)
                continue;
            const std::string name = disk.known != nullptr
                ? disk.known->name
                : game.name + (game.disks.size() > 1 ? " disk " + std::to_string(disk.number) : "");
            const std::string attribute = XmlAttribute(name);
            xml += "\t<game name=\"" + attribute + "\">\n\t\t<description>" + attribute + "</description>\n"
                + "\t\t<rom name=\"" + attribute + ".adf\" crc=\"" + LowerCrcText(disk.crc) + "\"/>\n\t</game>\n";
        }
    }
    return xml + "</datafile>\n";
}

} // namespace dat

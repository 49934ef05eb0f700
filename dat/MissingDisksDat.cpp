/*
 * Builds a Logiqx XML fixdat as one string: a fixed header with the source name and a UTC version
 * and date, then one <game> holding one <rom> for each missing disk of the report's incomplete
 * games. DAT texts pass through XmlAttribute and CRCs through LowerCrcText before they are joined
 * in.
 */
#include "dat/MissingDisksDat.h"

#include "data/CrcText.h"
#include "text/ControlBytes.h"

#include <chrono>
#include <set>
#include <utility>

namespace dat {
namespace {

/// `text` for an XML attribute: printable (XML 1.0 has no way to write most
/// control bytes) with the characters of the markup escaped.
std::string XmlAttribute(const std::string& text)
{
    // Escapes are added after the printable form is made, so they are not rewritten. Apostrophes
    // stay as they are because every value sits inside double quotes.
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

/// Two digits of `value`, with a leading zero.
std::string TwoDigits(unsigned value)
{
    // Only the last two decimal digits are kept: 7 gives "07", and 12 gives "12".
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) + static_cast<char>('0' + value % 10);
}

/// The date of `ns` as "YYYY-MM-DD", and its time of day as "HHMMSS", both UTC.
std::pair<std::string, std::string> DateAndTime(std::int64_t ns)
{
    using namespace std::chrono;
    const sys_time<nanoseconds> when { nanoseconds(ns) };
    // floor rounds down, so an instant before 1970 still falls on its own day.
    const sys_days day = floor<days>(when);
    const year_month_day date(day);
    // This is the time since that midnight: ns of 86400e9 + 3661e9 gives the date "1970-01-02" and
    // the time "010101".
    const hh_mm_ss<seconds> time(floor<seconds>(when - day));
    return { std::to_string(static_cast<int>(date.year())) + "-" + TwoDigits(static_cast<unsigned>(date.month())) + "-"
            + TwoDigits(static_cast<unsigned>(date.day())),
        TwoDigits(static_cast<unsigned>(time.hours().count()))
            + TwoDigits(static_cast<unsigned>(time.minutes().count()))
            + TwoDigits(static_cast<unsigned>(time.seconds().count())) };
}

std::string LowerCrcText(std::uint32_t crc)
{
    std::string text = data::CrcText(crc);
    for (char& c : text)
        c = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

} // namespace

std::string MissingDisksDat(const CollectionReport& report, const FixdatHeader& header)
{
    const std::string name = XmlAttribute(header.source_name + " fixdat");
    const auto [date, time] = DateAndTime(header.written_ns);
    // The version is the date without dashes, a dash, then the time: for the example above,
    // "19700102-010101".
    std::string date_digits = date;
    std::erase(date_digits, '-');
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
                      "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
                      "<datafile>\n"
                      "\t<header>\n"
        + ("\t\t<name>" + name + "</name>\n\t\t<description>" + name + "</description>\n")
        + ("\t\t<version>" + date_digits + "-" + time + "</version>\n\t\t<date>" + date + "</date>\n")
        + "\t\t<author>zarvo-dat</author>\n\t</header>\n";
    // These are the CRCs already written. A disk missing from several games, or two disks with one
    // CRC, give a single <game>, the first one met.
    std::set<std::uint32_t> written;
    for (const ReportGame& game : report.incomplete) {
        for (const ReportDisk& disk : game.disks) {
            // Left out are disks that were found, disks no DAT knows, and known disks without a
            // size, since the DTD needs one.
            if (disk.found != nullptr || disk.known == nullptr || !disk.known->size || !written.insert(disk.crc).second)
                continue;
            const KnownDisk& known = *disk.known;
            const std::string game_name = XmlAttribute(known.name);
            // When the DAT gives no rom name, the file is named after the game with ".adf" added.
            const std::string rom_name = XmlAttribute(known.rom_name.empty() ? known.name + ".adf" : known.rom_name);
            xml += "\t<game name=\"" + game_name + "\">\n\t\t<description>" + game_name + "</description>\n"
                + "\t\t<rom name=\"" + rom_name + "\" size=\"" + std::to_string(*known.size) + "\" crc=\""
                + LowerCrcText(disk.crc) + "\"" + (known.md5.empty() ? "" : " md5=\"" + known.md5 + "\"")
                + (known.sha1.empty() ? "" : " sha1=\"" + known.sha1 + "\"") + "/>\n\t</game>\n";
        }
    }
    return xml + "</datafile>\n";
}

} // namespace dat

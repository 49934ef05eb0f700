#include "dat/ReadDat.h"

#include <algorithm>
#include <pugixml.hpp>

namespace dat {
namespace {

/// The 1-based line of byte `offset`.
long LineOf(std::string_view bytes, std::ptrdiff_t offset)
{
    const auto end = bytes.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(bytes.size()));
    return 1 + std::count(bytes.begin(), end, '\n');
}

[[noreturn]] void Fail(const std::string& file_name, long line, const std::string& reason)
{
    throw DatError(file_name + ": line " + std::to_string(line) + ": " + reason);
}

} // namespace

DatContents ReadDat(const std::string& file_name, std::string_view bytes)
{
    auto owned = std::make_shared<pugi::xml_document>();
    pugi::xml_document& document = *owned;
    // The default flags (entities decoded, line ends and blanks in attributes
    // normalised), with the text of an element kept in the element itself: a DAT
    // gives every game a <description> and more, which would each take a node.
    const pugi::xml_parse_result parsed
        = document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_embed_pcdata);
    if (!parsed)
        Fail(file_name, LineOf(bytes, parsed.offset), parsed.description());
    const pugi::xml_node datafile = document.child("datafile");
    if (!datafile)
        Fail(file_name, 1, "no <datafile> element: not a Logiqx DAT file");

    DatContents contents;
    contents.document = owned;
    contents.name = datafile.child("header").child_value("name");
    std::size_t elements = 0;
    for (auto child = datafile.first_child(); child; child = child.next_sibling())
        ++elements;
    contents.roms.reserve(elements);
    for (const pugi::xml_node game : datafile.children()) {
        // Logiqx DATs call a set <game>; newer ones from MAME's tools say <machine>.
        const char* tag = game.name();
        if (std::char_traits<char>::compare(tag, "game", 5) != 0
            && std::char_traits<char>::compare(tag, "machine", 8) != 0)
            continue;
        const std::string_view game_name = game.attribute("name").value();
        const std::size_t first = contents.roms.size();
        for (const pugi::xml_node rom : game.children("rom")) {
            const pugi::xml_attribute crc = rom.attribute("crc");
            contents.roms.push_back(DatRom { game_name, crc.value(), static_cast<bool>(crc),
                static_cast<int>(contents.roms.size() - first) + 1, 0 });
        }
        const int count = static_cast<int>(contents.roms.size() - first);
        for (std::size_t i = first; i < contents.roms.size(); ++i)
            contents.roms[i].roms_in_game = count;
    }
    return contents;
}

} // namespace dat

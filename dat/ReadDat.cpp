#include "dat/ReadDat.h"

#include "dat/DiskCrcs.h"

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

/// Whether the element or attribute name `name` is `expected`. Compares in line: a
/// DAT has thousands of elements, each asked for its name several times.
template <std::size_t N> bool IsNamed(const char* name, const char (&expected)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name[i] != expected[i])
            return false;
    }
    return true;
}

/// The attribute `name` of `node`; an empty attribute when it has none.
template <std::size_t N> pugi::xml_attribute AttributeNamed(pugi::xml_node node, const char (&name)[N])
{
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        if (IsNamed(attribute.name(), name))
            return attribute;
    }
    return {};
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
    // About the size of a TOSEC entry: the vector then grows once or twice at most.
    contents.roms.reserve(bytes.size() / 256);
    for (pugi::xml_node game = datafile.first_child(); game; game = game.next_sibling()) {
        // Logiqx DATs call a set <game>; newer ones from MAME's tools say <machine>.
        if (!IsNamed(game.name(), "game") && !IsNamed(game.name(), "machine"))
            continue;
        const std::string_view game_name = AttributeNamed(game, "name").value();
        const std::size_t first = contents.roms.size();
        for (pugi::xml_node rom = game.first_child(); rom; rom = rom.next_sibling()) {
            if (!IsNamed(rom.name(), "rom"))
                continue;
            // The CRC is read here, while its text is in the processor's cache.
            DatRom read { game_name, CrcField::Missing, 0, static_cast<int>(contents.roms.size() - first) + 1, 0 };
            if (const pugi::xml_attribute crc = AttributeNamed(rom, "crc")) {
                const std::optional<std::uint32_t> value = ParseCrc(crc.value());
                read.crc_field = value ? CrcField::Valid : CrcField::Malformed;
                read.crc = value.value_or(0);
            }
            contents.roms.push_back(read);
        }
        const int count = static_cast<int>(contents.roms.size() - first);
        for (std::size_t i = first; i < contents.roms.size(); ++i)
            contents.roms[i].roms_in_game = count;
    }
    return contents;
}

} // namespace dat

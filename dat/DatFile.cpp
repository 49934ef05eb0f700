#include "dat/DatFile.h"

#include "dat/CrcText.h"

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

DatFile::DatFile(const std::string& file_name, std::string_view bytes)
    : document_(std::make_unique<pugi::xml_document>())
{
    // The default flags (entities decoded, line ends and blanks in attributes
    // normalised), with the text of an element kept in the element itself: a DAT
    // gives every game a <description> and more, which would each take a node.
    const pugi::xml_parse_result parsed
        = document_->load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_embed_pcdata);
    if (!parsed)
        Fail(file_name, LineOf(bytes, parsed.offset), parsed.description());
    if (!document_->child("datafile"))
        Fail(file_name, 1, "no <datafile> element: not a Logiqx DAT file");
}

DatFile::DatFile(DatFile&&) noexcept = default;
DatFile& DatFile::operator=(DatFile&&) noexcept = default;
DatFile::~DatFile() = default;

std::string_view DatFile::Name() const
{
    return document_->child("datafile").child("header").child_value("name");
}

std::vector<DatGame> DatFile::Games() const
{
    std::vector<DatGame> games;
    for (const pugi::xml_node node : document_->child("datafile").children()) {
        // Logiqx DATs call a set <game>; newer ones from MAME's tools say <machine>.
        const std::string_view element = node.name();
        if (element != "game" && element != "machine")
            continue;
        DatGame& game = games.emplace_back();
        game.name = node.attribute("name").value();
        for (const pugi::xml_node rom : node.children("rom")) {
            DatCrc crc;
            if (const pugi::xml_attribute text = rom.attribute("crc")) {
                const std::optional<std::uint32_t> value = ParseCrcText(text.value());
                crc = { value ? CrcField::Valid : CrcField::Malformed, value.value_or(0) };
            }
            game.roms.push_back(crc);
        }
    }
    return games;
}

} // namespace dat

#include "dat/DatFile.h"

#include "data/CrcText.h"

#include <algorithm>
#include <pugixml.hpp>
#include <vector>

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

void DatFile::ForEachGame(const std::function<void(const DatGame&)>& each) const
{
    std::vector<DatCrc> roms;
    for (pugi::xml_node game = document_->child("datafile").first_child(); game; game = game.next_sibling()) {
        // Logiqx DATs call a set <game>; newer ones from MAME's tools say <machine>.
        if (!IsNamed(game.name(), "game") && !IsNamed(game.name(), "machine"))
            continue;
        roms.clear();
        // pugixml's own lookups by name: one call of the library per step.
        for (pugi::xml_node rom = game.child("rom"); rom; rom = rom.next_sibling("rom")) {
            DatCrc crc;
            if (const pugi::xml_attribute text = rom.attribute("crc")) {
                const std::optional<std::uint32_t> value = data::ParseCrcTextAnyCase(text.value());
                crc = { value ? CrcField::Valid : CrcField::Malformed, value.value_or(0) };
            }
            roms.push_back(crc);
        }
        // The name comes first in every DAT's games.
        const pugi::xml_attribute first = game.first_attribute();
        each({ (first && IsNamed(first.name(), "name") ? first : game.attribute("name")).value(), roms });
    }
}

} // namespace dat

#include "dat/DatFile.h"

#include "dat/ClrMameProDat.h"
#include "dat/GameArchives.h"
#include "data/CrcText.h"
#include "text/ControlBytes.h"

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

/// Whether the undecoded XML text `raw` holds a character reference to NUL, such
/// as "&#0;" or "&#x00;".
bool RefersToNul(std::string_view raw)
{
    for (std::size_t at = raw.find("&#"); at != std::string_view::npos; at = raw.find("&#", at + 2)) {
        std::size_t digit = at + 2;
        if (digit < raw.size() && raw[digit] == 'x')
            ++digit;
        const std::size_t digits_end = raw.find_first_not_of('0', digit);
        if (digits_end > digit && digits_end < raw.size() && raw[digits_end] == ';')
            return true;
    }
    return false;
}

/// `text` in lower case when it is `digits` hexadecimal digits; empty otherwise.
std::string HexDigest(std::string_view text, std::size_t digits)
{
    std::string digest;
    if (text.size() != digits)
        return digest;
    for (const char c : text) {
        if (c >= 'A' && c <= 'F')
            digest += static_cast<char>(c - 'A' + 'a');
        else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))
            digest += c;
        else
            return {};
    }
    return digest;
}

/// `text` as a size: 1 to 19 decimal digits.
std::optional<std::uint64_t> Size(std::string_view text)
{
    if (text.empty() || text.size() > 19
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t size = 0;
    for (const char c : text)
        size = size * 10 + static_cast<std::uint64_t>(c - '0');
    return size;
}

[[noreturn]] void Fail(const std::string& file_name, long line, const std::string& reason)
{
    throw DatError(file_name + ": line " + std::to_string(line) + ": " + reason);
}

} // namespace

DatCrc RomOf(std::optional<std::string_view> crc, std::string_view name, std::string_view size, std::string_view md5,
    std::string_view sha1)
{
    DatCrc rom;
    if (crc) {
        const std::optional<std::uint32_t> value = data::ParseCrcTextAnyCase(*crc);
        rom.field = value ? CrcField::Valid : CrcField::Malformed;
        rom.value = value.value_or(0);
    }
    rom.rom_name = name;
    rom.size = Size(size);
    rom.md5 = HexDigest(md5, 32);
    rom.sha1 = HexDigest(sha1, 40);
    return rom;
}

bool IsGameArchive(const std::vector<DatCrc>& roms)
{
    return roms.size() == 1 && IsGameArchiveName(roms.front().rom_name);
}

DatFile::DatFile(const std::string& file_name, std::string_view bytes)
{
    if (IsClrMameProText(bytes)) {
        text_ = std::make_unique<ClrMameProDat>(ReadClrMameProDat(file_name, bytes));
        return;
    }
    document_ = std::make_unique<pugi::xml_document>();
    // The default flags (entities decoded, line ends and blanks in attributes
    // normalised), with the text of an element kept in the element itself: a DAT
    // gives every game a <description> and more, which would each take a node.
    const pugi::xml_parse_result parsed
        = document_->load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_embed_pcdata);
    if (!parsed)
        Fail(file_name, LineOf(bytes, parsed.offset), parsed.description());
    if (!document_->child("datafile"))
        Fail(file_name, 1, "no <datafile> element: not a Logiqx DAT file");
    // A reference to NUL would cut a name where it stands; seen only in the text
    // before its references are decoded. NUL bytes in the file are those of UTF-16
    // or UTF-32, where the reference's bytes stand apart.
    if (bytes.find("&#") != std::string_view::npos || bytes.find('\0') != std::string_view::npos)
        RefuseNulInNames(file_name, bytes);
}

void DatFile::RefuseNulInNames(const std::string& file_name, std::string_view bytes)
{
    pugi::xml_document raw;
    raw.load_buffer(bytes.data(), bytes.size(), pugi::parse_default & ~pugi::parse_escapes);
    for (const pugi::xml_node node : raw.child("datafile").children()) {
        const std::string_view name = node.attribute("name").value();
        if (RefersToNul(name))
            Fail(file_name, LineOf(bytes, node.offset_debug()),
                "the name \"" + text::PrintableText(name) + "\" holds a NUL character, which no name can hold");
    }
}

DatFile::DatFile(DatFile&&) noexcept = default;
DatFile& DatFile::operator=(DatFile&&) noexcept = default;
DatFile::~DatFile() = default;

std::string_view DatFile::Name() const
{
    if (text_)
        return text_->name;
    return document_->child("datafile").child("header").child_value("name");
}

std::vector<DatGame> DatFile::Games() const
{
    if (text_)
        return text_->games;
    std::vector<DatGame> games;
    for (const pugi::xml_node node : document_->child("datafile").children()) {
        // Logiqx DATs call a set <game>; newer ones from MAME's tools say <machine>.
        const std::string_view element = node.name();
        if (element != "game" && element != "machine")
            continue;
        DatGame& game = games.emplace_back();
        game.name = node.attribute("name").value();
        for (const pugi::xml_node rom : node.children("rom")) {
            const pugi::xml_attribute crc = rom.attribute("crc");
            game.roms.push_back(
                RomOf(crc ? std::optional<std::string_view>(crc.value()) : std::nullopt, rom.attribute("name").value(),
                    rom.attribute("size").value(), rom.attribute("md5").value(), rom.attribute("sha1").value()));
        }
        game.archive = IsGameArchive(game.roms);
    }
    return games;
}

} // namespace dat

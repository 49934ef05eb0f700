#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

namespace dat {

/// A DAT file that cannot be read as XML or as clrmamepro's text format; the message
/// names the file, the line and the parser's reason.
class DatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What the crc attribute of a <rom> holds.
enum class CrcField { Valid, Missing, Malformed };

/// The crc attribute of one <rom>, and what else the <rom> says of its file.
struct DatCrc {
    CrcField field = CrcField::Missing;
    std::uint32_t value = 0; ///< for a valid field: its 8 hexadecimal digits
    std::string rom_name; ///< the name attribute; empty when missing
    std::optional<std::uint64_t> size; ///< the size attribute, when it is a decimal number
    std::string md5; ///< 32 hexadecimal digits in lower case; empty when missing or malformed
    std::string sha1; ///< 40 hexadecimal digits in lower case; empty when missing or malformed
};

/// A rom of a DAT from its texts: the CRC field (missing when `crc` is nothing,
/// else valid or malformed as data::ParseCrcTextAnyCase reads it), the name as it
/// stands, the size when it is a decimal number, MD5 and SHA-1 (in lower case)
/// when they are 32 and 40 hexadecimal digits; what is unusable is left empty.
DatCrc RomOf(std::optional<std::string_view> crc, std::string_view name, std::string_view size, std::string_view md5,
    std::string_view sha1);

/// Whether `roms` are one whole game's archive: a single file whose name
/// IsGameArchiveName() takes.
bool IsGameArchive(const std::vector<DatCrc>& roms);

/// One <game> (or <machine>) of a DAT: its name and the CRCs of its <rom>s in order.
struct DatGame {
    std::string name;
    std::vector<DatCrc> roms;
    bool archive = false; ///< its only file is a whole game's archive (IsGameArchiveName)
};

struct ClrMameProDat;

/// A parsed DAT file: Logiqx XML, or clrmamepro's text format (IsClrMameProText).
class DatFile {
public:
    /// Parses `bytes` in the format their content shows: XML (UTF-8, UTF-16 or as
    /// its declaration says), texts coming out in UTF-8, or clrmamepro's text
    /// (ReadClrMameProDat). Throws DatError naming `file_name`, the line and the
    /// parser's reason when the bytes are not well-formed in their format or the XML
    /// holds no <datafile>, or the line and the name when a name refers to NUL ("&#0;").
    DatFile(const std::string& file_name, std::string_view bytes);
    DatFile(DatFile&&) noexcept;
    DatFile& operator=(DatFile&&) noexcept;
    ~DatFile();

    /// The header's <name>; empty when missing.
    std::string_view Name() const;

    /// Every game in file order.
    std::vector<DatGame> Games() const;

private:
    static void RefuseNulInNames(const std::string& file_name, std::string_view bytes);

    std::unique_ptr<pugi::xml_document> document_; ///< for XML
    std::unique_ptr<ClrMameProDat> text_; ///< for clrmamepro's text format
};

} // namespace dat

#include "launcher/IconToolTypes.h"

#include <cstdint>

namespace launcher {
namespace {

constexpr std::size_t DISK_OBJECT_SIZE = 78;
constexpr std::size_t DRAWER_DATA_SIZE = 56; ///< the part every release stores right after the header
constexpr std::size_t IMAGE_SIZE = 20;
/// More tool types than any icon holds; a count above it marks a damaged file.
constexpr std::uint32_t MAX_TOOL_TYPES = 4096;

/// Reads big-endian fields from the front of a byte range; a read past the end
/// fails and the reader stays failed.
class Reader {
public:
    explicit Reader(std::string_view bytes)
        : m_bytes(bytes)
    {
    }

    bool Failed() const { return m_failed; }

    std::uint32_t Number(std::size_t offset, std::size_t width) const
    {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value = (value << 8) | static_cast<unsigned char>(m_bytes[m_position + offset + i]);
        return value;
    }

    bool Has(std::uint64_t count) const { return !m_failed && count <= m_bytes.size() - m_position; }

    void Skip(std::uint64_t count)
    {
        if (!Has(count))
            m_failed = true;
        else
            m_position += static_cast<std::size_t>(count);
    }

    std::uint32_t Long()
    {
        if (!Has(4)) {
            m_failed = true;
            return 0;
        }
        const std::uint32_t value = Number(0, 4);
        m_position += 4;
        return value;
    }

    /// A stored string: its length with the closing NUL, then its bytes.
    std::string String()
    {
        const std::uint32_t length = Long();
        if (m_failed || length == 0 || !Has(length)) {
            m_failed = true;
            return {};
        }
        std::string text(m_bytes.substr(m_position, length));
        m_position += length;
        // The length counts the NUL; a string stops at its first NUL all the same.
        text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
        return text;
    }

private:
    std::string_view m_bytes;
    std::size_t m_position = 0;
    bool m_failed = false;
};

/// Skips one stored image: its 20-byte header and, when its data pointer is
/// set, its bit planes.
void SkipImage(Reader& reader)
{
    if (!reader.Has(IMAGE_SIZE)) {
        reader.Skip(IMAGE_SIZE);
        return;
    }
    const std::uint64_t width = reader.Number(4, 2);
    const std::uint64_t height = reader.Number(6, 2);
    const std::uint64_t depth = reader.Number(8, 2);
    const bool has_data = reader.Number(10, 4) != 0;
    reader.Skip(IMAGE_SIZE);
    if (has_data)
        reader.Skip((width + 15) / 16 * 2 * height * depth);
}

} // namespace

std::optional<IconInfo> ParseIcon(std::string_view bytes)
{
    Reader reader(bytes);
    if (!reader.Has(DISK_OBJECT_SIZE) || reader.Number(0, 2) != 0xE310)
        return std::nullopt;
    const bool first_image = reader.Number(22, 4) != 0; // do_Gadget.GadgetRender
    const bool second_image = reader.Number(26, 4) != 0; // do_Gadget.SelectRender
    const bool has_default_tool = reader.Number(50, 4) != 0;
    const bool has_tool_types = reader.Number(54, 4) != 0;
    const bool has_drawer_data = reader.Number(66, 4) != 0;
    reader.Skip(DISK_OBJECT_SIZE);
    if (has_drawer_data)
        reader.Skip(DRAWER_DATA_SIZE);
    if (first_image)
        SkipImage(reader);
    if (second_image)
        SkipImage(reader);

    IconInfo icon;
    if (has_default_tool)
        icon.default_tool = reader.String();
    if (has_tool_types) {
        const std::uint32_t count = reader.Long() / 4;
        if (count > MAX_TOOL_TYPES)
            return std::nullopt;
        // The stored count includes the NULL that ends the array in memory.
        for (std::uint32_t i = 1; i < count && !reader.Failed(); ++i)
            icon.tool_types.push_back(reader.String());
    }
    if (reader.Failed())
        return std::nullopt;
    return icon;
}

} // namespace launcher

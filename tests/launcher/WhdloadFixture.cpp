#include "tests/launcher/WhdloadFixture.h"

namespace testing_support {
namespace {

void Long(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void Word(std::string& out, std::uint16_t value)
{
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value & 0xFF);
}

void String(std::string& out, const std::string& text)
{
    Long(out, static_cast<std::uint32_t>(text.size() + 1));
    out += text;
    out += '\0';
}

} // namespace

std::string MakeIcon(const std::string& default_tool, const std::vector<std::string>& tool_types)
{
    std::string icon(78, '\0');
    icon[0] = '\xE3';
    icon[1] = '\x10';
    icon[3] = 1; // do_Version
    icon[25] = 1; // do_Gadget.GadgetRender: one image follows
    icon[48] = 4; // do_Type: WBPROJECT
    icon[53] = 1; // do_DefaultTool
    icon[57] = 1; // do_ToolTypes
    std::string image;
    Word(image, 0);
    Word(image, 0);
    Word(image, 16); // width
    Word(image, 2); // height
    Word(image, 2); // depth
    Long(image, 1); // ImageData: the planes follow
    image += std::string(6, '\0');
    icon += image + std::string(2 * 2 * 2, '\x55');
    String(icon, default_tool);
    Long(icon, static_cast<std::uint32_t>((tool_types.size() + 1) * 4));
    for (const std::string& tool_type : tool_types)
        String(icon, tool_type);
    return icon;
}

std::string MakeSlave(std::uint16_t version, const std::vector<std::string>& kick_names)
{
    constexpr std::size_t HEADER_SIZE = 50;
    std::string code = std::string("\x70\xFF\x4E\x75", 4) + "WHDLOADS";
    Word(code, version);
    code += std::string(HEADER_SIZE - code.size(), '\0');
    if (kick_names.size() == 1) {
        code[43] = HEADER_SIZE; // ws_kickname: the name follows the header
        code += kick_names.front() + '\0';
    } else if (kick_names.size() > 1) {
        // ws_kickcrc $FFFF: ws_kickname points at a table of a CRC word and a name
        // offset for each image, ended by a zero CRC; the names follow it.
        code[43] = HEADER_SIZE;
        code[48] = code[49] = '\xFF';
        std::size_t name_at = HEADER_SIZE + kick_names.size() * 4 + 2;
        std::string names;
        for (std::size_t i = 0; i < kick_names.size(); ++i) {
            Word(code, static_cast<std::uint16_t>(0x1000 + i));
            Word(code, static_cast<std::uint16_t>(name_at + names.size()));
            names += kick_names[i] + '\0';
        }
        Word(code, 0);
        code += names;
    }
    while (code.size() % 4 != 0)
        code += '\0';
    std::string file;
    for (const std::uint32_t value : { 0x3F3u, 0u, 1u, 0u, 0u, static_cast<std::uint32_t>(code.size() / 4), 0x3E9u,
             static_cast<std::uint32_t>(code.size() / 4) })
        Long(file, value);
    file += code;
    Long(file, 0x3F2);
    return file;
}

} // namespace testing_support

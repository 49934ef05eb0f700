#include "platform/TemporaryFileName.h"

namespace platform {
namespace {

constexpr const char* TEMPORARY_MARK = ".tmp-";

} // namespace

std::string TemporaryFileTemplate(const std::string& path)
{
    const std::size_t name_start = path.rfind('/') + 1; // npos + 1 is 0: a bare name
    return path.substr(0, name_start) + "." + path.substr(name_start) + TEMPORARY_MARK + "XXXXXX";
}

std::string TemporaryFileMask(const std::string& file_name)
{
    return "." + file_name + TEMPORARY_MARK + "??????";
}

} // namespace platform

/*
 * Cuts a stored archive path after its last separator: "games\a.adf" gives "a.adf", and a name
 * without a separator is returned whole.
 */
#include "text/ArchiveEntryName.h"

namespace text {

std::string BareEntryName(const std::string& stored_name)
{
    const std::size_t last_separator = stored_name.find_last_of("/\\:");
    return last_separator == std::string::npos ? stored_name : stored_name.substr(last_separator + 1);
}

} // namespace text

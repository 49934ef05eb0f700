/*
 * Copies the configuration template lines into two caller vectors.
 */
#include "launcher/ConfigTemplate.h"

namespace launcher {
namespace {

} // namespace

void BuildConfigTemplate(std::vector<std::string>& memo1, std::vector<std::string>& memo2)
{
    memo1.insert(memo1.end(), CONFIG_TEMPLATE_LINES.begin(), CONFIG_TEMPLATE_LINES.end());
    // Copies all of memo1, including any lines it held before the append.
    memo2 = memo1;
}

} // namespace launcher

#include "data/SectionLetter.h"

namespace data {
namespace {

bool BeginsWithDigit(std::string_view name)
{
    return !name.empty() && name.front() >= '0' && name.front() <= '9';
}

} // namespace

std::string SectionLetter(std::string_view game_name)
{
    if (game_name.empty())
        return std::string();
    return BeginsWithDigit(game_name) ? std::string("#") : std::string(1, game_name.front());
}

std::size_t GameSectionIndex(std::string_view game_name)
{
    if (game_name.empty())
        return std::string_view::npos;
    // "#" names the section of the digits; a name that begins with it is not filed there.
    return BeginsWithDigit(game_name) ? 0 : GAME_SECTIONS.find(game_name.front(), 1);
}

} // namespace data

/*
 * Checks how a text maps to a section of the database. SectionLetter gives "#" for a leading digit
 * and otherwise the first character. SectionIndex numbers only the section names themselves: "#"
 * is 0 and "A" to "Z" are 1 to 26. GameSectionIndex gives the index a game name is filed under,
 * only for a leading digit or a capital.
 */
#include "data/SectionLetter.h"

#include <gtest/gtest.h>

using namespace data;

TEST(SectionLetterTest, NamesAndSectionsFindTheirPlace)
{
    // npos stands for a text that has no place.
    constexpr std::size_t NONE = std::string_view::npos;
    struct Case {
        const char* name;
        std::string text;
        std::string letter; ///< SectionLetter(text)
        std::size_t section; ///< SectionIndex(text)
        std::size_t game_section; ///< GameSectionIndex(text)
    };
    // For example, "X" is the 24th letter, so it gets 24. A lower-case letter, punctuation or "#1
    // Hit" keep a letter but get no index.
    const Case cases[] = {
        { "a digit", "1943", "#", NONE, 0 },
        { "the digit section", "#", "#", 0, NONE },
        { "a capital", "Xenon", "X", NONE, 24 },
        { "a capital alone", "X", "X", 24, 24 },
        { "the first letter", "A", "A", 1, 1 },
        { "the last letter", "Z", "Z", 26, 26 },
        { "a lower-case letter", "xenon", "x", NONE, NONE },
        { "a lower-case letter alone", "x", "x", NONE, NONE },
        { "punctuation", "!Bang", "!", NONE, NONE },
        { "a name beginning with #", "#1 Hit", "#", NONE, NONE },
        { "empty", "", "", NONE, NONE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SectionLetter(c.text), c.letter);
        EXPECT_EQ(SectionIndex(c.text), c.section);
        EXPECT_EQ(GameSectionIndex(c.text), c.game_section);
    }
}

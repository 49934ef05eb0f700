/*
 * Checks that building the configuration template fills both vectors with the 91 expected lines,
 * line for line, whatever the vectors held before.
 */
#include "launcher/ConfigTemplate.h"

#include "tests/launcher/ExpectedTemplate.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildConfigTemplate, FillsBothCopiesWithTheTemplateLineForLine)
{
    std::vector<std::string> memo1;
    // Starts non-empty, so the final equality shows that the build replaces the old content
    // instead of appending to it.
    std::vector<std::string> memo2 { "left over" };
    launcher::BuildConfigTemplate(memo1, memo2);

    ASSERT_EQ(memo1.size(), 91u);
    for (std::size_t index = 0; index < memo1.size(); ++index)
        EXPECT_EQ(memo1[index], launcher_test::EXPECTED_TEMPLATE[index]) << "line " << index;
    EXPECT_EQ(memo2, memo1);
}

} // namespace

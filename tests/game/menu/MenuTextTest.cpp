/*
 * Checks that clean drops control characters but keeps a colour code's braces and non-ASCII
 * letters.
 */
#include "game/menu/MenuText.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuTextTest, CleanLeavesOutControlCharactersAndColourMarkers)
{
    EXPECT_EQ(MenuText::clean(u"a\u001E{FF0000}b\u0001\tc\u007F"), u"a{FF0000}bc");
    EXPECT_EQ(MenuText::clean(u"Zo\u00EB \u05D0"), u"Zo\u00EB \u05D0");
}

}  // namespace

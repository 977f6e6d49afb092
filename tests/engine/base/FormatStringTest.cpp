/*
 * Runs formatString over printf-style formats with UTF-16 text and compares whole results. A call
 * that cannot be formatted yields the marker <XXX> instead of partial text, whether the cause is a
 * wrong argument type, a missing argument or an oversized result.
 */
#include "engine/base/FormatString.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(FormatString, FormatsLikePrintfWithWideStrings)
{
    const std::u16string wide = u"\u00e9t\u00e9";
    struct Case {
        std::u16string result;
        std::u16string expected;
    };
    // The halves here are exact in binary and round to the even digit: 2.25 with one decimal gives
    // 2.2, and 0.25 gives 0.2. A star takes its width or precision from the argument before the
    // value.
    const Case cases[] = {
        {formatString(u"%s=%s", u"a", u"b"), u"a=b"},
        {formatString(u"[%s]", wide), u"[\u00e9t\u00e9]"},
        {formatString(u"100%%s"), u"100%ls"},
        {formatString(u"%d%%", 50), u"50%"},
        {formatString(u"%.3lf ms.", 1.23456), u"1.235 ms."},
        {formatString(u"%5.1f|%-6d|%04d", 2.25, 7, 42), u"  2.2|7     |0042"},
        {formatString(u"%08x", -1), u"ffffffff"},
        {formatString(u"%08X", uint16_t(0xBEEF)), u"0000BEEF"},
        {formatString(u"%I64d Hz.", int64_t(3000000000)), u"3000000000 Hz."},
        {formatString(u"+%lu\t%s", uint32_t(4294967295u), u"x"), u"+4294967295\tx"},
        {formatString(u"%c%c", char16_t(0x20AC), u'!'), u"\u20ac!"},
        {formatString(u"[%-4s][%4s][%.2s]", u"ab", u"ab", u"abcdef"), u"[ab  ][  ab][ab]"},
        {formatString(u"%*d|%.*f", 4, 9, 1, 0.25), u"   9|0.2"},
        {formatString(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)"},
        {formatString(u"%.9lf%%", -0.5), u"-0.500000000%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected);
}

TEST(FormatString, MismatchedOrMissingArgumentsFailVisibly)
{
    EXPECT_EQ(formatString(u"%d", u"text"), u"<XXX>");
    EXPECT_EQ(formatString(u"%s", 5), u"<XXX>");
    EXPECT_EQ(formatString(u"%f", 5), u"<XXX>");
    // One argument for two conversions spoils the whole result; the 5 is not kept.
    EXPECT_EQ(formatString(u"%d %d", 5), u"<XXX>");
    EXPECT_EQ(formatString(u"%n", 5), u"<XXX>");
    EXPECT_EQ(formatString(u"trailing %"), u"<XXX>");
}

TEST(FormatString, ResultsBeyondTheLimitFail)
{
    // The limit itself still fits, and one more character fails.
    const std::u16string longest(FORMAT_LIMIT, u'x');
    EXPECT_EQ(formatString(u"%s", longest), longest);
    EXPECT_EQ(formatString(u"%s!", longest), u"<XXX>");
    EXPECT_EQ(formatString(u"%70000d", 1), u"<XXX>");
}

TEST(FormatString, FormatStringToReplacesTheContent)
{
    std::u16string out = u"old";
    formatStringTo(out, u"%d-%d", 1, 2);
    EXPECT_EQ(out, u"1-2");
}

}  // namespace

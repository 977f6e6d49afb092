/*
 * Pins down the text helpers and the colour blend through tables of inputs and expected results.
 * The conversions between UTF-8 and 16-bit text are tried on well-formed and on broken input. The
 * editing helpers change their argument in place, while the path, line and number helpers return
 * new values.
 */
#include "engine/base/StringUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf, ConvertsBothWays)
{
    struct Case {
        std::string utf8;
        std::u16string wide;
    };
    // The text with an embedded zero is built with an explicit length, as a plain literal would
    // end at the zero.
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00e9"},
        {"\xE2\x82\xAC", u"\u20ac"},
        {"\xEF\xBF\xBF", u"\uffff"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        // A surrogate pair is written unit by unit, and read back unchanged.
        {"\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wideToUtf8(c.wide), c.utf8);
        EXPECT_EQ(utf8ToWide(c.utf8), c.wide);
    }
}

TEST(Utf, HandlesInputThatNoWriterProduces)
{
    struct Case {
        std::string utf8;
        std::u16string wide;
    };
    // A cut-off sequence gives one U+FFFD for each of its bytes, whereas a complete one above
    // U+10FFFF, such as F7 BF BF BF, gives a single one. For C3 29 the lead byte gives 3 << 6 =
    // 0xC0, and 0x29 adds its low six bits to make 0xE9.
    const Case cases[] = {
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\x80z", u"\ufffdz"},
        {"\xFFz", u"\ufffdz"},
        {"a\xE2\x82", u"a\ufffd\ufffd"},
        {"\xC3", u"\ufffd"},
        {"\xF0\x9F\x98", u"\ufffd\ufffd\ufffd"},
        {"\xF7\xBF\xBF\xBF", u"\ufffd"},
        // Continuation bytes give their low six bits, whatever their form.
        {"\xC3\x29", u"\u00e9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8ToWide(c.utf8), c.wide) << c.utf8;
    EXPECT_EQ(widen("na\xC3\xAFve"), u"na\u00efve");
    EXPECT_EQ(widen(nullptr), u"");
}

TEST(TextOperations, EditInPlace)
{
    std::u16string text = u"a-b-c";
    replaceAll(text, u"-", u"--");
    EXPECT_EQ(text, u"a--b--c");
    text = u"aaa";
    // The replacement contains the searched text, so the search must resume after what was
    // inserted or it would never end.
    replaceAll(text, u"a", u"ba");
    EXPECT_EQ(text, u"bababa");

    text = u"abc \u00e9\u00df z";
    toUpperCase(text);
    EXPECT_EQ(text, u"ABC \u00e9\u00df Z");

    // The bindings are copies, which trim needs because the elements of an initializer list are
    // const.
    for (auto [input, expected] : {std::pair<std::u16string, std::u16string>{u" \tx \r\n", u"x"},
                                   {u"\r\n", u""},
                                   {u"", u""},
                                   {u"a b", u"a b"}}) {
        trim(input);
        EXPECT_EQ(input, expected);
    }
}

TEST(TextOperations, PathsLinesAndNumbers)
{
    EXPECT_EQ(getFileNamePart(u"src\\Oxa"), u"Oxa");
    EXPECT_EQ(getFileNamePart(u"a/b\\c"), u"c");
    EXPECT_EQ(getFileNamePart(u"name"), u"name");
    EXPECT_EQ(getFileNamePart(u"dir/"), u"");

    using Lines = std::vector<std::u16string>;
    EXPECT_EQ(splitLines(u""), Lines{});
    // A line break ends a line and does not start another, so a final one adds no empty entry.
    EXPECT_EQ(splitLines(u"\n"), Lines{u""});
    EXPECT_EQ(splitLines(u"a\nb"), (Lines{u"a", u"b"}));
    EXPECT_EQ(splitLines(u"a\r\nb\r\n"), (Lines{u"a", u"b"}));
    EXPECT_EQ(splitLines(u"a\n\nb"), (Lines{u"a", u"", u"b"}));
    EXPECT_EQ(splitLines(u"\r\n"), Lines{u""});

    EXPECT_DOUBLE_EQ(toDouble(u"  2.5xyz"), 2.5);
    EXPECT_DOUBLE_EQ(toDouble(u"-1e3"), -1000.0);
    EXPECT_DOUBLE_EQ(toDouble(u"abc"), 0.0);
    // Parsing stops at the non-ASCII character; skipping it would give 12.
    EXPECT_DOUBLE_EQ(toDouble(u"1\u00e92"), 1.0);
}

TEST(LerpColor, InterpolatesEachChannelTruncated)
{
    uint32_t result = 0;
    lerpColor(result, 0xFF000000, 0xFFFFFFFF, 0.5f);
    // 255 * 0.5 is 127.5, cut down to 127 or 0x7F; alpha is 0xFF at both ends and stays.
    EXPECT_EQ(result, 0xFF7F7F7Fu);
    lerpColor(result, 0x00102030, 0x80FFFFFF, 0.0f);
    EXPECT_EQ(result, 0x00102030u);
    lerpColor(result, 0x00102030, 0x80FFFFFF, 1.0f);
    EXPECT_EQ(result, 0x80FFFFFFu);
    // Progress is not clamped: 16 * 2.0 gives 32, or 0x20.
    lerpColor(result, 0x00000000, 0x00000010, 2.0f);
    EXPECT_EQ(result, 0x00000020u);
}

}  // namespace

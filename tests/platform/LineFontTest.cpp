/*
 * Measures and draws short texts with LineFont and checks relations between the results rather
 * than exact glyph shapes, since those depend on the font that is found. Drawing is judged by
 * inkColumns, which tells where in the pixel buffer there is ink.
 */
#include "platform/LineFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the columns in [from, to) that hold at least one pixel brighter than 0x40 in its lowest
// byte. Fainter pixels, such as the soft edge of a glyph, do not count, and the break keeps a
// column from counting twice.
int inkColumns(const std::vector<uint32_t>& pixels, int width, int height, int from, int to)
{
    int columns = 0;
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < height; ++y) {
            if ((pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFF) > 0x40) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

TEST(LineFont, MeasuresAdvancesAndTheCellHeight)
{
    const auto font = platform::LineFont::open("Arial", 12);
    ASSERT_NE(font, nullptr);
    const auto empty = font->measure(u"");
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 12);
    const auto one = font->measure(u"W");
    const auto three = font->measure(u"WWW");
    EXPECT_GT(one.width, 4);
    EXPECT_EQ(three.width, 3 * one.width) << "no kerning between characters";
    EXPECT_EQ(font->measure(u"Wide text").height, 12);
    EXPECT_GT(font->getAscent(), 6);
    EXPECT_LT(font->getAscent(), 12);
    // 'j' reaches left of its pen.
    EXPECT_LT(platform::LineFont::open("Arial", 40)->measure(u"j").firstA, 0);
}

// A text measured again, after other texts with its characters were measured
// and drawn, measures as it does on a font that has seen nothing else.
TEST(LineFont, MeasuresATextAlikeWhateverWasMeasuredOrDrawnBefore)
{
    // The texts share characters in different places: 'a' stands first, last and alone, so a
    // remembered glyph must not bring along the edges of an earlier text.
    const std::u16string texts[] = {u"jaW", u"Wja", u"\u00e9j\u0416 ", u"a"};
    const auto font = platform::LineFont::open("Arial", 30);
    ASSERT_NE(font, nullptr);
    std::vector<uint32_t> pixels(200 * 30);
    // The second pass meets every text after all of them have been measured and drawn.
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::u16string& text : texts) {
            SCOPED_TRACE(pass);
            const auto fresh = platform::LineFont::open("Arial", 30)->measure(text);
            const auto extent = font->measure(text);
            EXPECT_EQ(extent.width, fresh.width);
            EXPECT_EQ(extent.firstA, fresh.firstA);
            EXPECT_EQ(extent.lastC, fresh.lastC);
            font->render(text, pixels.data(), 200, 30, 0);
        }
    }
}

TEST(LineFont, RendersWhiteGlyphsOnBlackAtThePen)
{
    const auto font = platform::LineFont::open("Impact", 24);
    ASSERT_NE(font, nullptr);
    const auto extent = font->measure(u"H\u00e9\u0416");
    const int width = extent.width + 20;
    // The filling is neither black nor opaque, so a pixel that render leaves untouched fails the
    // check for 0xFF in the top byte.
    std::vector<uint32_t> pixels(size_t(width) * size_t(extent.height), 0x12345678);
    font->render(u"H\u00e9\u0416", pixels.data(), width, extent.height, 10);
    EXPECT_EQ(pixels[0], 0xFF000000u);
    EXPECT_EQ(inkColumns(pixels, width, extent.height, 0, 9), 0);
    EXPECT_GT(inkColumns(pixels, width, extent.height, 10, 10 + extent.width), extent.width / 2);
    // The buffer has 10 columns to spare on each side. Two columns right of the advance may still
    // catch a soft edge, so the last 8 must be empty.
    EXPECT_EQ(inkColumns(pixels, width, extent.height, 10 + extent.width + 2, width), 0);
    for (const uint32_t p : pixels) {
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF) << "grey levels only";
    }
}

TEST(LineFont, RefusesAnEmptyCell)
{
    EXPECT_EQ(platform::LineFont::open("Arial", 0), nullptr);
}

}  // namespace

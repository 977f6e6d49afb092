/*
 * Checks a font that rasterises a whole line of text at once and keeps the result in a row of its
 * cache. Drawing goes through a shared batch, so the tests flush before they look at what the
 * recording device received. Measurements are compared with those of the platform's own line font,
 * and reuse of a row shows in the number of texture uploads. Scale and resolution affect the
 * cache's row size when a font is created, so tests that vary them make a font of their own.
 */
#include "engine/media/Context.h"
#include "engine/media/DrawingFixture.h"
#include "engine/media/FontCache.h"
#include "engine/media/FontCacheEntry.h"
#include "engine/media/FontGDI.h"
#include "engine/media/Quad.h"
#include "engine/media/Texture.h"
#include "platform/LineFont.h"

#include <algorithm>

namespace {

// The engine's debug font over the recording device.
class FontGDITest : public DrawingFixture {
protected:
    int uploads() const
    {
        // Searching backwards from position 0 can only match at the start, so this counts the
        // calls beginning with that name. The count covers the whole test; callers compare two
        // readings.
        return int(std::count_if(recorder->calls.begin(), recorder->calls.end(),
                                 [](const std::string& call) { return call.rfind("updateTexture", 0) == 0; }));
    }

    // The left edge of everything drawn for one line.
    float leftEdgeOf(int flags, const std::u16string& text)
    {
        recorder->draws.clear();
        font.drawText(100, 50, 0, 0xFFFFFFFF, flags, text);
        flush();
        // Larger than any x on the screen, so the first vertex replaces it. It comes back
        // unchanged if nothing was drawn.
        float left = 1e9f;
        for (const RecordingRenderDevice::Draw& draw : recorder->draws)
            for (const RenderVertex& vertex : draw.vertices)
                left = std::min(left, vertex.x);
        return left;
    }

    FontGDI font{12, 1, 1, 1, u"Arial"};
};

TEST_F(FontGDITest, DebugFontHasItsMetricsAndCacheName)
{
    EXPECT_EQ(font.fontHeightRaw, 12);
    EXPECT_EQ(font.fontBaselineRaw, 9);
    EXPECT_EQ(font.fontUppercaseLineRaw, 2);
    EXPECT_EQ(font.fontLowercaseLineRaw, 4);
    EXPECT_EQ(font.pCache->name, u"Arial12px");
    // One texel more than the font's height.
    EXPECT_EQ(font.pCache->rowHeight, 13);

    FontGDI fallback(30, 0.75f, 1.5f, 1, u"Impact");
    // The vertical scale is divided out, 30 / 1.5 = 20, and the row is again one texel higher. The
    // cache's name keeps the requested 30.
    EXPECT_EQ(fallback.fontHeightRaw, 20);
    EXPECT_EQ(fallback.pCache->name, u"Impact30px");
    EXPECT_EQ(fallback.pCache->rowHeight, 21);
}

TEST_F(FontGDITest, HighResolutionDoublesTheRowsAndTheirTextures)
{
    // Set before the font is made, because its cache takes its sizes from it.
    oxa.hq2x = 2;
    FontGDI sharp(12, 1, 1, 1, u"Arial");
    // Twice the 12 plus one. The margins double too, so 512 - 2 * 2 = 508 texels are left for a
    // part of a line.
    EXPECT_EQ(sharp.pCache->rowHeight, 25);
    EXPECT_EQ(sharp.pCache->textureSize, 512);
    EXPECT_EQ(sharp.pCache->chunkWidth, 508);

    int width = 0;
    int height = 0;
    sharp.measureText(width, height, nullptr, nullptr, u"Sharp text");
    const FontCacheEntry* row = sharp.getCachedText(u"Sharp text");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->pQuad->region.left, 2);
    // The region is in texels and twice as wide as the measured text, while the quad keeps the
    // measured width, so text appears sharper but not larger.
    EXPECT_EQ(row->pQuad->region.width(), 2 * width);
    EXPECT_EQ(row->pQuad->width, float(width));
    EXPECT_EQ(sharp.pCache->entries->countChildren(), 512 / 25);
}

TEST_F(FontGDITest, LineIsMeasuredWithARoomyPixelAndItsOverhangs)
{
    int width = -1;
    int height = -1;
    // An empty line has no width and no roomy pixels, yet keeps the font's height.
    font.measureText(width, height, nullptr, nullptr, u"");
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 12);

    const auto lineFont = platform::LineFont::open("Arial", 12);
    ASSERT_NE(lineFont, nullptr);
    for (const std::u16string text : {u"Hello, world", u"fly", u"j"}) {
        const platform::LineFont::Extent extent = lineFont->measure(text);
        int left = 0;
        int right = 0;
        font.measureText(width, height, &left, &right, text);
        // A negative bearing means that the glyph reaches out of its cell and needs room. With -2
        // the left side gets 2 + 1 = 3, with a bearing of 1 only the single pixel.
        const int expectedLeft = std::max(0, -extent.firstA) + 1;
        const int expectedRight = std::max(0, -extent.lastC) + 1;
        EXPECT_EQ(left, expectedLeft);
        EXPECT_EQ(right, expectedRight);
        EXPECT_EQ(width, extent.width + expectedLeft + expectedRight);
        EXPECT_EQ(height, extent.height);
    }
    const Vec3 size = FontGDI(12, 0.5f, 1, 1, u"Arial").measure(u"Hello");
    font.measureText(width, height, nullptr, nullptr, u"Hello");
    // The horizontal scale is applied to the measured width, and the result is not rounded to
    // whole pixels.
    EXPECT_EQ(size.x, float(width) * 0.5f);
}

TEST_F(FontGDITest, PrintFlagsMoveTheLine)
{
    const std::u16string text = u"Centred text";
    int width = 0;
    int height = 0;
    font.measureText(width, height, nullptr, nullptr, text);
    const float plain = leftEdgeOf(0, text);
    EXPECT_EQ(plain, 100);
    EXPECT_EQ(leftEdgeOf(FontGDI::FLAG_RIGHT, text), plain - float(width));
    EXPECT_EQ(leftEdgeOf(FontGDI::FLAG_CENTER, text), plain - float(width / 2));
    EXPECT_EQ(leftEdgeOf(FontGDI::FLAG_RIGHT | FontGDI::FLAG_CENTER, text), plain - float(width + width / 2));
}

TEST_F(FontGDITest, LineIsRasterisedOncePerDistinctTextUntilTheDeviceIsLost)
{
    font.drawText(10, 10, 0, 0xFFFFFFFF, 0, u"Score 100");
    flush();
    const FontCacheEntry* row = font.pCache->findText(u"Score 100");
    ASSERT_NE(row, nullptr);
    // Glyph coverage reaches the row's alpha.
    const MemoryImageFile& image = *row->pQuad->pTexture->getSavedSourceData();
    bool bInked = false;
    for (int x = row->pQuad->region.left; x < row->pQuad->region.right; ++x)
        for (int y = row->pQuad->region.top; y < row->pQuad->region.bottom; ++y)
            bInked = bInked || (image.pixel(x, y) >> 24) != 0;
    // One texel with some alpha is enough, since the exact shapes depend on the installed font.
    EXPECT_TRUE(bInked);

    const int before = uploads();
    font.drawText(10, 30, 0, 0xFFFFFFFF, 0, u"Score 100");
    flush();
    // The second position needs no new pixels, because the row is found by its text alone.
    EXPECT_EQ(uploads(), before);
    // One line is cached, but opening a texture creates the entries for all of its 256 / 13 = 19
    // rows.
    EXPECT_EQ(font.pCache->entries->countChildren(), 19);

    oxa.changeOXAmode(Oxa::MODE_FROZEN);
    oxa.changeOXAmode(Oxa::MODE_OK);
    font.drawText(10, 30, 0, 0xFFFFFFFF, 0, u"Score 100");
    flush();
    // The row went with the device, so the same text has to be rasterised and uploaded again.
    EXPECT_GT(uploads(), before);
    EXPECT_NE(font.pCache->findText(u"Score 100"), nullptr);
}

TEST_F(FontGDITest, EmptyLineDrawsNothing)
{
    font.drawText(10, 10, 0, 0xFFFFFFFF, 0, u"");
    flush();
    EXPECT_TRUE(recorder->draws.empty());
    EXPECT_EQ(font.getCachedText(u""), nullptr);
}

TEST_F(FontGDITest, FaceNameOfThirtyOneCharactersIsFatal)
{
    // LF_FACESIZE is 32, so a name has to be shorter than 31 characters, and 30 is the longest
    // that passes.
    EXPECT_EXIT(FontGDI(12, 1, 1, 1, std::u16string(31, u'A')), ::testing::ExitedWithCode(255),
                "fontName.length\\(\\) < LF_FACESIZE - 1");
}

TEST_F(FontGDITest, TextOffTheScreensViewIsStillDrawnAndNotMarked)
{
    Context screen;
    oxa.currentContext = &screen;
    oxa.debugLevel = 0x30;
    recorder->draws.clear();
    // The view is 800 wide, so x = 1000 lies beyond its right edge.
    font.drawText(1000, 0, 0, 0xFFFFFFFF, 0, u"Score 100");
    flush();
    // A mark around the text would show up as a further draw or as one made of lines.
    ASSERT_EQ(recorder->draws.size(), 1u);
    EXPECT_EQ(recorder->draws[0].primitive, Primitive::TriangleList);
    oxa.debugLevel = 0;
    // The screen is local to this test and dies before the engine does, so the engine must not
    // keep pointing to it.
    oxa.currentContext = nullptr;
}

}  // namespace

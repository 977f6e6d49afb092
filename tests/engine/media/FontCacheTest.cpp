/*
 * Checks a cache that copies lines of text into the rows of shared textures and finds them again
 * by their text. A line wider than a row is split over several entries linked by `pNext`, of which
 * only the first carries the text and counts as primary. Rows become free again when their line
 * went undrawn for some frames, when it is released, or when the device is lost. The first fixture
 * feeds the cache made-up pixel buffers, the second lets a bitmap font compose its lines from
 * glyphs.
 */
#include "engine/base/MemoryIniFile.h"
#include "engine/media/DrawingFixture.h"
#include "engine/media/FontCache.h"
#include "engine/media/FontCacheEntry.h"
#include "engine/media/FontQuad.h"
#include "engine/media/GlyphFontFixture.h"
#include "engine/media/Quad.h"
#include "engine/media/Renderable.h"
#include "engine/media/Texture.h"

#include <vector>

namespace {

// A cache with the debug font's 13-texel rows over the recording device.
class FontCacheTest : public DrawingFixture {
protected:
    // A white-on-black line whose column x has the coverage x % 251 + 1 in
    // its blue channel, so that each copied column can be told apart.
    static std::vector<uint32_t> line(int width, int height)
    {
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000u | uint32_t(x % 251 + 1);
        return pixels;
    }

    FontCacheEntry* cache(const std::u16string& text, int width = 40)
    {
        const std::vector<uint32_t> pixels = line(width, 12);
        return fontCache.cacheTextFromGDI(pixels.data(), text, width, 12);
    }

    Texture* textureAt(int index) const
    {
        BasicLink* link = fontCache.textures->firstChild;
        // Stops at the end of the list, so an index past the last texture gives null.
        for (int i = 0; i < index && link; ++i)
            link = link->next;
        return static_cast<Texture*>(link);
    }

    static uint8_t alphaAt(const FontCacheEntry* row, int x)
    {
        // The cache stores the source's blue channel as alpha, which is why the top byte is read.
        // Only the first line of the row is sampled, as all lines of the source are alike.
        return uint8_t(row->pQuad->pTexture->getSavedSourceData()->pixel(x, row->cacheBounds.top) >> 24);
    }

    FontCache fontCache{13, true, u"Arial12px"};
};

TEST_F(FontCacheTest, TextureHoldsNineteenRowsAndTheTwentiethLineOpensASecond)
{
    for (int i = 0; i < 19; ++i)
        cache(formatString(u"line %d", i));
    // 256 / 13 leaves room for 19 whole rows, and the nine texels below them stay unused.
    EXPECT_EQ(fontCache.textures->countChildren(), 1);
    EXPECT_EQ(fontCache.entries->countChildren(), 19);
    EXPECT_EQ(textureAt(0)->name, u"FontCacheTexArial12px[0]");

    FontCacheEntry* twentieth = cache(u"line 19");
    ASSERT_EQ(fontCache.textures->countChildren(), 2);
    EXPECT_EQ(textureAt(1)->name, u"FontCacheTexArial12px[1]");
    EXPECT_EQ(twentieth->pQuad->pTexture, textureAt(1));
    EXPECT_EQ(twentieth->cacheBounds.top, 0);
    // The fourth row starts at 3 * 13 = 39. The searches after it show that a lookup is repeatable
    // and that the beginning of a text is not a match.
    EXPECT_EQ(fontCache.findText(u"line 3")->cacheBounds.top, 39);
    EXPECT_EQ(fontCache.findText(u"line 1"), fontCache.findText(u"line 1"));
    EXPECT_EQ(fontCache.findText(u"line"), nullptr);
}

TEST_F(FontCacheTest, EmptyTextFindsNeitherFreeRowsNorLaterParts)
{
    // Three of the nineteen rows are taken. The two later parts and the sixteen free rows have no
    // text, so a plain comparison with an empty string would match them.
    cache(u"wide", 600);
    EXPECT_EQ(fontCache.findText(u""), nullptr);
}

TEST_F(FontCacheTest, WideLineIsChainedOverThreeRowsThatOverlapAtTheSeams)
{
    FontCacheEntry* first = cache(u"a long line", 600);
    ASSERT_NE(first, nullptr);
    FontCacheEntry* second = first->pNext;
    ASSERT_NE(second, nullptr);
    FontCacheEntry* third = second->pNext;
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->pNext, nullptr);

    EXPECT_TRUE(first->bPrimaryLine);
    EXPECT_FALSE(second->bPrimaryLine);
    EXPECT_FALSE(third->bPrimaryLine);
    EXPECT_EQ(first->text, u"a long line");
    EXPECT_TRUE(second->text.empty());
    // A 256-texel row keeps one texel of margin on each side, which leaves 254, and 600 = 254 +
    // 254 + 92.
    EXPECT_EQ(first->pQuad->region.width(), 254);
    EXPECT_EQ(second->pQuad->region.width(), 254);
    EXPECT_EQ(third->pQuad->region.width(), 92);
    EXPECT_EQ(first->pQuad->region.left, 1);
    EXPECT_EQ(first->pQuad->region.height(), 12);

    // Source column 253 ends the first row and reaches into its right
    // margin as the second row's left margin column; column 254 likewise.
    EXPECT_EQ(alphaAt(first, 0), 0);
    EXPECT_EQ(alphaAt(first, 1), 1);
    EXPECT_EQ(alphaAt(first, 254), 253 % 251 + 1);
    EXPECT_EQ(alphaAt(first, 255), 254 % 251 + 1);
    EXPECT_EQ(alphaAt(second, 0), 253 % 251 + 1);
    EXPECT_EQ(alphaAt(second, 1), 254 % 251 + 1);
    // The third row begins with source column 508 at x = 1, so x = 92 holds 508 + 91 = 599, the
    // last one.
    EXPECT_EQ(alphaAt(third, 92), 599 % 251 + 1);
    EXPECT_EQ(alphaAt(third, 93), 0);
    // The colour keeps the cleared white.
    EXPECT_EQ(first->pQuad->pTexture->getSavedSourceData()->pixel(5, 0) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(FontCacheTest, RowsAreReusedOnceTheirLineWentUndrawnForTheTimeToLive)
{
    // Creating the cache also writes its default into the settings.
    EXPECT_TRUE(oxa.userSettings->hasKey(u"FontCache", u"cacheTTLframes"));
    ASSERT_EQ(fontCache.cacheTTLframes, 2);
    for (int i = 0; i < 19; ++i)
        cache(formatString(u"line %d", i));
    FontCacheEntry* oldRow = fontCache.findText(u"line 0");
    Renderable renderable;
    renderable.updateVisuals();

    // The lines were cached in the frame before, so they are one frame old here, short of the two
    // needed. The new line therefore opens a second texture.
    nextFrame(0.02);
    fontCache.findText(u"line 1")->draw(&renderable);
    // One frame on, no row may go yet.
    cache(u"new in frame 1");
    EXPECT_EQ(fontCache.textures->countChildren(), 2);

    nextFrame(0.02);
    fontCache.findText(u"line 1")->draw(&renderable);
    EXPECT_EQ(cache(u"new in frame 2"), oldRow);
    EXPECT_EQ(fontCache.findText(u"line 0"), nullptr);
    // Drawn every frame, line 1 is passed over for line 2's row.
    EXPECT_EQ(cache(u"another in frame 2")->cacheBounds.top, 26);
    EXPECT_NE(fontCache.findText(u"line 1"), nullptr);
}

TEST_F(FontCacheTest, ReleasedLongLineFreesEveryPart)
{
    FontCacheEntry* first = cache(u"a long line", 600);
    // Kept before the release, which cuts the link to it.
    FontCacheEntry* second = first->pNext;
    first->release();
    EXPECT_EQ(first->pNext, nullptr);
    // A free row counts as primary again, so that it can start a line of its own.
    EXPECT_TRUE(second->bPrimaryLine);
    EXPECT_EQ(second->lastUsedFrame, FontCacheEntry::FREE_FRAME);
    EXPECT_EQ(alphaAt(second, 5), 0);
    EXPECT_EQ(fontCache.findText(u"a long line"), nullptr);
}

TEST_F(FontCacheTest, DeviceLossDropsEveryRowAndTheNextLineStartsAtTextureZero)
{
    cache(u"before");
    cache(u"wide", 600);
    // Freezing the engine stands for losing the device.
    oxa.changeOXAmode(Oxa::MODE_FROZEN);
    EXPECT_EQ(fontCache.textures->countChildren(), 0);
    EXPECT_EQ(fontCache.entries->countChildren(), 0);
    EXPECT_EQ(fontCache.findText(u"before"), nullptr);

    oxa.changeOXAmode(Oxa::MODE_OK);
    cache(u"after");
    ASSERT_EQ(fontCache.textures->countChildren(), 1);
    // The number in the name starts over because no texture was left.
    EXPECT_EQ(textureAt(0)->name, u"FontCacheTexArial12px[0]");
}

TEST_F(FontCacheTest, TimeToLiveOfNoFramesStillKeepsALineWhole)
{
    // Set before the cache is made, since the fixture's own cache has already taken its value.
    oxa.userSettings->setInt(0, u"FontCache", u"cacheTTLframes");
    FontCache eager(13, false, u"eager");
    const std::vector<uint32_t> pixels = line(600, 12);
    FontCacheEntry* first = eager.cacheTextFromGDI(pixels.data(), u"wide", 600, 12);
    ASSERT_NE(first->pNext, nullptr);
    // With no frames to live, a row filled a moment ago is already old enough for reuse. The
    // second part must still not take the first one's row, or the chain would loop and lose its
    // beginning.
    EXPECT_NE(first->pNext, first);
    ASSERT_NE(first->pNext->pNext, nullptr);
    EXPECT_EQ(first->pNext->pNext->pNext, nullptr);
}

TEST_F(FontCacheTest, RowTallerThanTheTextureIsFatal)
{
    FontCache tall(300, true, u"tall");
    // The check ends the process, so it runs in a child process whose exit code and error text are
    // compared.
    EXPECT_EXIT(tall.createCacheTexture(), ::testing::ExitedWithCode(255), "result != NULL");
}

}  // namespace

namespace {

// Lines of a bitmap font with the letters 'A' to 'O', each nine texels wide
// and eight high and advancing ten.
class FontCacheGlyphTest : public GlyphFontFixture {
protected:
    FontCacheGlyphTest()
    {
        letters = makeGlyphTexture(15, {9, 8});
        font.addSourceTexture(letters, u'A', false);
        font.createCache();
    }

    Texture* letters = nullptr;
    FontQuad font;
};

TEST_F(FontCacheGlyphTest, LongLineIsComposedIntoChainedRows)
{
    // Makes the gaps between glyphs transparent white, which the check of the texel at x = 10
    // relies on.
    font.bClearCacheWhite = true;
    const std::u16string text = u"ABCDEFGHIJKLMNOABCDEFGHIJKLMNO";
    FontCacheEntry* first = font.pCache->cacheTextFromFontQuad(&font, text);
    ASSERT_NE(first, nullptr);
    FontCacheEntry* second = first->pNext;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->pNext, nullptr);
    EXPECT_EQ(first->text, text);
    EXPECT_TRUE(first->bPrimaryLine);
    EXPECT_TRUE(second->text.empty());
    EXPECT_FALSE(second->bPrimaryLine);
    // Twenty-five glyphs fit between the margins of a 256-texel row.
    EXPECT_EQ(first->pQuad->region.left, 1);
    // Twenty-five advances of ten make 250; one more would pass the 254 texels available. The
    // other five letters give the second row its 50.
    EXPECT_EQ(first->pQuad->region.width(), 250);
    EXPECT_EQ(second->pQuad->region.width(), 50);
    EXPECT_EQ(first->pQuad->region.height(), 8);
    EXPECT_EQ(font.pCache->findText(text), first);

    // The second part starts with the line's 26th character, 'K'.
    const MemoryImageFile& image = *second->pQuad->pTexture->getSavedSourceData();
    // The line repeats its fifteen letters, so index 25 is letter 25 - 15 = 10. Its nine texels
    // fill x = 1 to 9, and x = 10 is the gap after it.
    EXPECT_EQ(image.pixel(1, second->cacheBounds.top), colorOf(0, 10));
    EXPECT_EQ(image.pixel(10, second->cacheBounds.top), 0x00FFFFFFu);

    font.drawText(100, 50, 0, 0xFFFFFFFF, 0, text);
    const std::vector<DrawnQuad> quads = drawnQuads();
    // One quad for each row and not for each letter. The second begins where the first ends, at
    // 100 + 250.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].left, 100);
    EXPECT_EQ(quads[1].left, 350);
    EXPECT_EQ(quads[1].right, 400);
}

TEST_F(FontCacheGlyphTest, EmptyLineTakesNoRow)
{
    EXPECT_EQ(font.pCache->cacheTextFromFontQuad(&font, u""), nullptr);
    // Not even a texture was opened, as that would have brought its rows along as entries.
    EXPECT_EQ(font.pCache->entries->countChildren(), 0);
}

TEST_F(FontCacheGlyphTest, GlyphWiderThanARowIsFatal)
{
    FontQuad wide;
    wide.addSourceTexture(makeGlyphTexture(1, {254, 8}), u'W', false);
    wide.createCache();
    // Not one character fits into an empty row, so further rows would not help either, and
    // composing ends at the check.
    EXPECT_EXIT(wide.cacheText(u"WWWW"), ::testing::ExitedWithCode(255), "numCharsBlitted > 0");
}

}  // namespace

/*
 * Checks how a bitmap font takes glyph images from skinned textures, composes accented characters,
 * measures lines and draws them, against positions and sizes worked out by hand. A test first
 * gives the font its images, then composes accents if it needs them, and calls createCache where
 * the row cache or the baseline matters. Drawing goes to a recording device; drawnQuads turns the
 * recorded vertices back into quads and empties the recording, so each reading covers what was
 * drawn since the last one. Screen y grows upwards: a glyph with its top at 50 and eight high ends
 * at 42.
 */
#include "engine/base/ByteOrder.h"
#include "engine/base/StringUtil.h"
#include "engine/media/FontCache.h"
#include "engine/media/Context.h"
#include "engine/media/FontCacheEntry.h"
#include "engine/media/FontGDI.h"
#include "engine/media/GlyphFontFixture.h"
#include "engine/media/Renderable.h"
#include "engine/object/MemoryFile.h"
#include "engine/object/ResourceManager.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

class FontQuadTest : public GlyphFontFixture {
protected:
    // Fifteen letters 'A' to 'O', nine pixels wide and eight high: with the
    // default spacing each advances ten.
    Texture* loadLetters()
    {
        // The widths expected in the tests follow from this: n letters take 10n pixels, or 10n - 1
        // when the spacing after the last one is dropped, so "ABC" is 30 or 29 wide.
        Texture* letters = makeGlyphTexture(15, {9, 8});
        font.addSourceTexture(letters, u'A', false);
        return letters;
    }

    // The whole Western page: most glyphs 6 x 8, the letters and accents of
    // the composed characters sized so that their placement shows.
    Texture* loadWesternPage()
    {
        // Composition works out how far an accent is raised from these two lines, counted down
        // from the top of the glyph, so they have to be set before setCompositeChars runs.
        font.fontUppercaseLineRaw = 0;
        font.fontLowercaseLineRaw = 2;
        // The sizes are keyed by character and makeWesternPage finds the position of each in code
        // page 1252. The accented e, nine high, is the tallest image and so decides the height of
        // the font.
        Texture* page = makeWesternPage({6, 8}, {{u'e', {5, 6}},
                                                 {u'c', {5, 6}},
                                                 {u'\u007F', {2, 6}},
                                                 {u'\u00B4', {3, 2}},
                                                 {u'\u00B8', {2, 3}},
                                                 {u'\u00E9', {5, 9}}});
        font.addSourceTexture(page, 0, false);
        return page;
    }

    // The index counts skins within one texture. It equals the character's position only when the
    // texture was loaded from position 0, as the Western page is.
    static Quad* skinOf(Texture* texture, size_t index) { return static_cast<Quad*>(texture->skins[index]); }

    // Its glyphs point at skins owned by the fixture's textures. As a member of the derived class
    // the font is destroyed before them.
    FontQuad font;
};

TEST_F(FontQuadTest, SourceTexturesFillConsecutivePositionsButNotTheSpace)
{
    // Set before loading, since the loaded glyphs take their own spacing from it, as the check on
    // '!' below shows.
    font.glyphSpacing = 2;
    // 0x22 skins fill positions 0 to 0x21, so the last one is '!'. At 3 x 11 it is the tallest
    // glyph of both textures.
    Texture* first = makeGlyphTexture(0x22, {5, 8}, {{0x21, {3, 11}}});
    Texture* second = makeGlyphTexture({{4, 7}, {6, 8}, {7, 9}});
    // Both names are the prefix given to loadSourceTextures plus a number, and the numbers decide
    // which texture comes first.
    oxa.resourceManager->addResource(first, u"fontTest1");
    oxa.resourceManager->addResource(second, u"fontTest2");
    EXPECT_EQ(font.glyphPages[0], nullptr);

    font.loadSourceTextures(u"fontTest");

    EXPECT_EQ(font.name, u"fontTest");
    // 0x22 skins and then 3 more end at 0x24, which leaves 0x25 as the next free position.
    EXPECT_EQ(font.nextSymbolToLoad, 0x25);
    EXPECT_EQ(font.getGlyph(u'!').pBaseQuad, skinOf(first, 0x21));
    // The first texture does have a skin at position 0x20, but the space stays without an image:
    // its width is emptyGlyphWidth and it has no spacing.
    EXPECT_EQ(font.getGlyph(u' ').pBaseQuad, nullptr);
    EXPECT_EQ(font.getGlyph(u'"').pBaseQuad, skinOf(second, 0));
    EXPECT_EQ(font.getGlyph(u'$').pBaseQuad, skinOf(second, 2));
    EXPECT_EQ(font.getGlyph(u'!').spacing, 2);
    EXPECT_EQ(font.getGlyph(u' ').spacing, 0);
    EXPECT_EQ(font.fontHeightRaw, 11);
    // Glyphs hang from their top left corner.
    EXPECT_EQ(skinOf(first, 0x21)->origin, Vec3(-1.5f, 5.5f, 0));
    EXPECT_EQ(font.glyphPages[0x20], nullptr);

    int width = 0;
    int height = 0;
    font.measureLine(width, height, true, nullptr, 0, u" ");
    EXPECT_EQ(width, font.emptyGlyphWidth);
    font.measureLine(width, height, false, nullptr, 0, u"! !");
    // The first '!' counts 3 and its spacing of 2, the space adds no spacing, and the last '!'
    // loses its own because the trailing spacing is not wanted.
    EXPECT_EQ(width, 3 + 2 + font.emptyGlyphWidth + 3);
    EXPECT_EQ(height, 11);
}

TEST_F(FontQuadTest, CacheTakesTheBaselineFromTheCapitalAndScalesTheMetrics)
{
    loadWesternPage();
    font.name = u"fontWestern";
    // Replaces the 0 set by loadWesternPage, so that the scaled line checked below has a value
    // other than zero.
    font.fontUppercaseLineRaw = 3;
    font.createCache();
    // The height is that of the tallest image, the accented e with 9, while the baseline is the 8
    // of the capital. A cache row is one pixel higher than the font.
    EXPECT_EQ(font.fontHeightRaw, 9);
    EXPECT_EQ(font.fontBaselineRaw, 8);
    EXPECT_EQ(font.pCache->name, u"fontWestern9px");
    EXPECT_EQ(font.pCache->rowHeight, 10);
    EXPECT_EQ(font.fontUppercaseLineScaled, 3);

    // Pixel scaling is only for the pixel font mode 0.
    font.enablePixelScaling();
    EXPECT_FALSE(font.bPixelScaling);
    oxa.pixelFontMode = 0;
    font.enablePixelScaling();
    EXPECT_TRUE(font.bPixelScaling);
    graphics->pixelScale = Vec3(2, 1.5f, 1);
    font.onResolutionChange();
    EXPECT_EQ(font.scale, Vec3(2, 1.5f, 1));
    // 9 * 1.5 is 13.5 and is cut to 13; 8 * 1.5 is exactly 12.
    EXPECT_EQ(font.fontHeightScaled, 13);
    EXPECT_EQ(font.fontBaselineScaled, 12);
}

TEST_F(FontQuadTest, LoadingFaultsAreFatal)
{
    struct Case {
        const char* what;
        std::function<void()> load;
        const char* message;
    };
    // The first two cases both go one past the 256 positions: 0x100 + 1 and 0xFF + 2 are each 257.
    const Case cases[] = {
        {"an extra texture under the Western page",
         [this] { font.addSourceTexture(makeGlyphTexture(1, {4, 4}), 0x100, false); },
         "nextSymbolToLoad \\+ _pTexture->skins.size\\(\\) <= codepage2unicodeEntries.*"
         "Function: FontQuad::addSourceTexture"},
        {"a texture running past the last position",
         [this] { font.addSourceTexture(makeGlyphTexture(2, {4, 4}), 0xFF, false); },
         "nextSymbolToLoad \\+ _pTexture->skins.size\\(\\) <= codepage2unicodeEntries"},
        {"a position loaded twice",
         [this] {
             font.addSourceTexture(makeGlyphTexture(1, {4, 4}), u'A', false);
             font.addSourceTexture(makeGlyphTexture(1, {4, 4}), u'A', true);
         },
         "sym->pBaseQuad == NULL.*Function: FontQuad::addSourceTexture"},
        {"an accent without an image",
         [this] {
             // 'E' is among the fifteen letters but the acute accent is not, so the base is found
             // and the check on the accent is the one that stops the program.
             loadLetters();
             font.setCompositeChar(u'\u00C9', u'E', u'\u00B4', FontQuad::AUTOMATIC_OFFSET);
         },
         "sym->pAccentQuad != NULL.*Function: FontQuad::setCompositeChar\\(\\)"},
    };
    // EXPECT_EXIT runs each load in a child process and matches the message against its error
    // output. The font in this process stays empty, which is why the load after the loop meets no
    // filled position.
    for (const Case& c : cases)
        EXPECT_EXIT(c.load(), ::testing::ExitedWithCode(255), c.message) << c.what;

    // The last position still takes a glyph.
    Texture* last = makeGlyphTexture(1, {4, 4});
    // 0xFF + 1 is 256, which just fits.
    font.addSourceTexture(last, 0xFF, false);
    EXPECT_EQ(font.getGlyph(u'\u00FF').pBaseQuad, skinOf(last, 0));
}

TEST_F(FontQuadTest, CodePointTablesComeFromTheirResource)
{
    // The table is a leading word, a count and then one 32-bit word per entry: 4 + 4 + 3 * 4 = 20
    // bytes, the amount by which residentFileBytes rises below.
    std::vector<uint8_t> bytes;
    appendU32(bytes, 0xFFFFFFFF);
    appendU32(bytes, 3);
    // Only the low 16 bits are the code unit.
    for (uint32_t entry : {0x0000AC00u, 0x0001AC01u, 0x00003042u})
        appendU32(bytes, entry);
    const std::string path = testUserFolder() + "Korean.codepointLUT.bin";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    const int32_t residentBefore = MemoryFile::residentFileBytes;
    auto table = std::make_unique<MemoryFile>(0, utf8ToWide(path));
    EXPECT_EQ(MemoryFile::residentFileBytes, residentBefore + 20);
    oxa.resourceManager->addResource(table.get(), u"Korean.codepointLUT");

    const std::vector<char16_t> expected = {0xAC00, 0xAC01, 0x3042};
    EXPECT_EQ(FontQuad::findSymbolTable(u"Korean"), expected);
    // Code page 1251 is found although this test adds no resource for it, and 1254 gives no table
    // without ending the program.
    EXPECT_EQ(FontQuad::findSymbolTable(u"1251")->at(0xC0), u'\u0410');
    EXPECT_EQ(FontQuad::findSymbolTable(u"1251")->size(), 256u);
    EXPECT_FALSE(FontQuad::findSymbolTable(u"1254").has_value());
    // This has to run before a resource gets that name: with nothing there the lookup ends the
    // program, while a resource of the wrong kind gives an empty result.
    EXPECT_EXIT(FontQuad::findSymbolTable(u"Japanese"), ::testing::ExitedWithCode(255),
                "Japanese.codepointLUT");
    // A resource of another kind under the table's name is no table.
    OxaBase notATable;
    oxa.resourceManager->addResource(&notATable, u"Japanese.codepointLUT");
    EXPECT_FALSE(FontQuad::findSymbolTable(u"Japanese").has_value());

    // A count beyond the bytes is refused rather than read past the end.
    std::vector<uint8_t> overstated(bytes);
    // Byte 4 is the low byte of the count, which now claims four entries while the twelve bytes
    // after the header hold three.
    overstated[4] = 4;
    EXPECT_EXIT(FontQuad::readCodePointTable(overstated), ::testing::ExitedWithCode(255),
                "counts 4 entries but holds 3");
    // Six bytes end inside the count, short of the eight-byte header.
    EXPECT_EXIT(FontQuad::readCodePointTable(std::span(bytes).first(6)), ::testing::ExitedWithCode(255),
                "fewer than its header");

    table.reset();
    EXPECT_EQ(MemoryFile::residentFileBytes, residentBefore);
}

TEST_F(FontQuadTest, WesternCompositesCentreTheAccentOverTheLetter)
{
    Texture* page = loadWesternPage();
    font.setCompositeChars();

    struct Case {
        char16_t target;
        char16_t base;
        char16_t accent;
        int offsetX;
        int offsetY;
    };
    // Across, the offset is half of letter width plus spacing minus accent width, rounded down: (6
    // + 1 - 3) / 2 = 2 for the capital, (2 + 1 - 3) / 2 = 0 for the dotless i and (5 + 1 - 2) / 2
    // = 2 for the cedilla.
    const Case cases[] = {
        // (5 + 1 - 3) / 2 across; 1 + 2 - the lower-case line 2 up.
        {u'\u00E9', u'e', u'\u00B4', 1, 1},
        // The capital reaches the upper-case line 0.
        {u'\u00C9', u'E', u'\u00B4', 2, 3},
        // The dotless i is a lower-case base.
        {u'\u00ED', u'\u007F', u'\u00B4', 0, 1},
        // The cedilla hangs from the line's top.
        {u'\u00E7', u'c', u'\u00B8', 2, 0},
    };
    for (const Case& c : cases) {
        const FontQuad::Glyph& glyph = font.getGlyph(c.target);
        EXPECT_EQ(glyph.pBaseQuad, font.getGlyph(c.base).pBaseQuad) << int(c.target);
        EXPECT_EQ(glyph.pAccentQuad, font.getGlyph(c.accent).pBaseQuad) << int(c.target);
        EXPECT_EQ(glyph.accentOffsetX, c.offsetX) << int(c.target);
        EXPECT_EQ(glyph.accentOffsetY, c.offsetY) << int(c.target);
        EXPECT_EQ(glyph.spacing, font.glyphSpacing);
    }
    // The page has its own 5 x 9 image for this character; composing replaces it with the plain
    // letter and a separate accent.
    EXPECT_NE(font.getGlyph(u'\u00E9').pBaseQuad, skinOf(page, 0xE9));
}

TEST_F(FontQuadTest, OnlyYesComposesAndOnlyForTheTwoPages)
{
    // The second pair differs from a composing one just in the case of "yes", so the comparison is
    // case-sensitive. The third asks for composition on a page that has none.
    for (const auto& [codePage, compose] : {std::pair{u"1252", u"No"}, {u"1252", u"yes"}, {u"1251", u"Yes"}}) {
        // A fresh font for each pair, because loading a position twice is fatal.
        FontQuad other;
        Texture* page = makeWesternPage({6, 8}, {});
        other.addSourceTexture(page, 0, false);
        other.setCompositeChars(codePage, compose);
        EXPECT_EQ(other.getGlyph(u'\u00E9').pBaseQuad, skinOf(page, 0xE9));
        EXPECT_EQ(other.getGlyph(u'\u00E9').pAccentQuad, nullptr);
    }
}

TEST_F(FontQuadTest, CentralEuropeanCompositesKeepTheOgonekOnTheLine)
{
    font.fontLowercaseLineRaw = 2;
    Texture* images = makeGlyphTexture({{6, 8}, {5, 6}, {2, 3}, {3, 2}, {2, 2}});
    // The images are put straight into the glyphs instead of being loaded as a page, which leaves
    // letters such as 'C' without one.
    for (const auto& [c, index] : {std::pair{u'A', 0}, {u'z', 1}, {u'\u02DB', 2}, {u'\u00B4', 3}, {u'\u02D9', 4}})
        font.getGlyph(c).pBaseQuad = skinOf(images, size_t(index));
    font.setCompositeChars(u"1250", u"Yes");

    const FontQuad::Glyph& aOgonek = font.getGlyph(u'\u0104');
    EXPECT_EQ(aOgonek.pBaseQuad, skinOf(images, 0));
    EXPECT_EQ(aOgonek.pAccentQuad, skinOf(images, 2));
    // (6 + 1 - 2) / 2 is 2.5, cut to 2. The ogonek is not raised, unlike the accents that stand
    // above a letter.
    EXPECT_EQ(aOgonek.accentOffsetX, 2);
    EXPECT_EQ(aOgonek.accentOffsetY, 0);
    const FontQuad::Glyph& zDot = font.getGlyph(u'\u017C');
    EXPECT_EQ(zDot.pAccentQuad, skinOf(images, 4));
    // The dot is two high and the lower-case line is 2, so it rises by 1 + 2 - 2 = 1.
    EXPECT_EQ(zDot.accentOffsetY, 1);
    // A base letter without an image is as wide as the empty space it
    // leaves: (4 + 1 - 3) / 2.
    const FontQuad::Glyph& cAcute = font.getGlyph(u'\u0106');
    EXPECT_EQ(cAcute.pBaseQuad, nullptr);
    EXPECT_EQ(cAcute.pAccentQuad, skinOf(images, 3));
    EXPECT_EQ(cAcute.accentOffsetX, 1);
}

TEST_F(FontQuadTest, AccentIsDrawnBeforeAndOverItsLetter)
{
    loadWesternPage();
    font.setCompositeChars(u"1252", u"Yes");
    font.createCache();

    // Two characters are too few for the row cache, so letters and accent arrive as separate
    // quads.
    font.drawText(100, 50, 0, 0xFFFFFFFF, 0, u"a\u00E9");
    const std::vector<DrawnQuad> quads = drawnQuads();
    ASSERT_EQ(quads.size(), 3u);
    // The accent sits past 'a' (6 + 1), one pixel in and one up.
    EXPECT_EQ(quads[0].left, 108);
    EXPECT_EQ(quads[0].right, 111);
    EXPECT_EQ(quads[0].top, 51);
    EXPECT_EQ(quads[0].bottom, 49);
    // The accent belongs to the second character and still comes before the 'a' of the first:
    // accents are drawn ahead of the letters of the line.
    EXPECT_EQ(quads[1].left, 100);
    EXPECT_EQ(quads[2].left, 107);
    EXPECT_EQ(quads[2].right, 112);
    EXPECT_EQ(quads[2].top, 50);
    EXPECT_EQ(quads[2].bottom, 44);
}

TEST_F(FontQuadTest, MeasureTextFitsWholeCharactersIntoTheMaximumWidth)
{
    loadLetters();
    const std::u16string line = u"ABCDEFGHIJKLMNO";
    int width = 0;
    int height = 0;
    // The third argument decides whether the spacing after the last letter counts: 15 * 10 = 150
    // with it, 149 without.
    font.measureLine(width, height, true, nullptr, 0, line);
    EXPECT_EQ(width, 150);
    font.measureLine(width, height, false, nullptr, 0, line);
    EXPECT_EQ(width, 149);

    struct Case {
        float scale;
        int maxWidth;
        int fitting;
        float width;
    };
    // In 99 pixels nine letters fit, as a tenth would reach 100. At scale 2 a letter takes 20, so
    // five fill 100 exactly. In 5 pixels none fits and the width is 0, yet the height is still
    // that of a line.
    const Case cases[] = {
        {1, 100, 10, 100}, {1, 99, 9, 90}, {2, 100, 5, 100}, {1, 1000, 15, 150}, {1, 5, 0, 0},
    };
    for (const Case& c : cases) {
        font.scale = Vec3(c.scale, c.scale, 1);
        // A copy, because measureText takes the maximum width in this variable and returns in it
        // the number of characters that fit.
        int maxWidth = c.maxWidth;
        float x = 0;
        float y = 0;
        font.measureText(x, y, true, &maxWidth, 0, line);
        EXPECT_EQ(maxWidth, c.fitting) << c.scale << " " << c.maxWidth;
        EXPECT_EQ(x, c.width) << c.scale << " " << c.maxWidth;
        EXPECT_EQ(y, 8 * c.scale);
    }
}

TEST_F(FontQuadTest, ColouredLinesMeasureWithoutTheirMarkers)
{
    loadLetters();
    // Colour changes show at draw time only: the raw size ignores scale.
    font.scale = Vec3(2, 2, 1);
    struct Case {
        const char16_t* text;
        int width;
        int height;
    };
    // A marker is U+001E and a colour in braces, and adds no width. One cut short hides the rest
    // of the text: the fourth case measures just "AB", 20 wide.
    const Case cases[] = {
        {u"AB\u001E{FF8800}CD", 40, 8},
        {u"\u001E{FF8800}ABCD", 40, 8},
        {u"AB\u001E{FF8800}\u001E{FFFFFF}C", 30, 8},
        {u"AB\u001E{FF", 20, 8},
        {u"", 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the zeros for the empty text are really written.
        int width = -1;
        int height = -1;
        font.measureColoredLineRaw(width, height, c.text);
        EXPECT_EQ(width, c.width) << wideToUtf8(c.text);
        EXPECT_EQ(height, c.height) << wideToUtf8(c.text);
        EXPECT_EQ(font.measureColoredLine(c.text), Vec3(float(c.width), float(c.height), 0));
    }
}

TEST_F(FontQuadTest, ShortLinesDrawGlyphByGlyphAndLongerOnesThroughTheCache)
{
    Texture* letters = loadLetters();
    font.name = u"letters";
    font.createCache();
    struct Case {
        const char16_t* text;
        int flags;
        bool bCacheable;
        bool bEnableFontCache;
        bool bCached;
    };
    // Four characters is the shortest line that is cached. The later cases are long enough, but
    // each has one of the three switches against it. Their last letters differ so that findText
    // cannot return a row left by an earlier case.
    const Case cases[] = {
        {u"ABC", 0, true, true, false},
        {u"ABCD", 0, true, true, true},
        {u"ABCE", FontQuad::FLAG_NO_CACHE, true, true, false},
        {u"ABCF", 0, false, true, false},
        {u"ABCG", 0, true, false, false},
    };
    for (const Case& c : cases) {
        const std::u16string text = c.text;
        font.bCacheable = c.bCacheable;
        graphics->bEnableFontCache = c.bEnableFontCache;
        font.drawText(100, 50, 0, 0xFFFFFFFF, c.flags, text);
        const std::vector<DrawnQuad> quads = drawnQuads();
        const FontCacheEntry* row = font.pCache->findText(text);
        ASSERT_EQ(row != nullptr, c.bCached) << wideToUtf8(text);
        if (c.bCached) {
            ASSERT_EQ(quads.size(), 1u);
            EXPECT_EQ(quads[0].texture, row->pQuad->pTexture->getHandle());
            EXPECT_EQ(quads[0].left, 100);
            // The row is drawn as one quad of 4 * 10 = 40 pixels, so it includes the clear spacing
            // after the last letter.
            EXPECT_EQ(quads[0].right, 140);
            EXPECT_EQ(quads[0].bottom, 42);
        } else {
            ASSERT_EQ(quads.size(), text.length()) << wideToUtf8(text);
            for (size_t i = 0; i < quads.size(); ++i) {
                EXPECT_EQ(quads[i].texture, letters->getHandle());
                EXPECT_EQ(quads[i].left, 100 + 10 * float(i));
            }
        }
    }

    // The row holds copies of the glyph images, with the spacing left clear.
    const FontCacheEntry* row = font.pCache->findText(u"ABCD");
    const MemoryImageFile& cached = *row->pQuad->pTexture->getSavedSourceData();
    // Images start one pixel into the row: 'A' covers columns 1 to 9, column 10 is its spacing,
    // 'B' starts at 11 and 'D' at 31. Row top + 7 is the last of the eight.
    const int top = row->cacheBounds.top;
    EXPECT_EQ(cached.pixel(1, top), colorOf(0, 0));
    EXPECT_EQ(cached.pixel(9, top + 7), colorOf(0, 0));
    EXPECT_EQ(cached.pixel(10, top), 0u);
    EXPECT_EQ(cached.pixel(11, top), colorOf(0, 1));
    EXPECT_EQ(cached.pixel(31, top), colorOf(0, 3));
}

TEST_F(FontQuadTest, PrintFlagsAndPixelSnappingPlaceTheLine)
{
    loadLetters();
    font.createCache();
    // 'A' is the baseline: eight below the top.
    struct Case {
        int flags;
        float left;
        float top;
    };
    // "ABC" is 29 wide without its last spacing: right alignment moves it by 29 and centring by 29
    // / 2 = 14. Raising by a line adds 8; half a line and the baseline together add 4 + 8 = 12.
    const Case cases[] = {
        {0, 100, 50},
        {FontGDI::FLAG_RIGHT, 100 - 29, 50},
        {FontGDI::FLAG_CENTER | FontGDI::FLAG_RAISE_LINE, 100 - 14, 58},
        {FontGDI::FLAG_RAISE_HALF_LINE | FontGDI::FLAG_RAISE_BASELINE, 100, 62},
    };
    for (const Case& c : cases) {
        font.drawText(100, 50, 0, 0xFFFFFFFF, c.flags, u"ABC");
        const std::vector<DrawnQuad> quads = drawnQuads();
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_EQ(quads[0].left, c.left) << c.flags;
        EXPECT_EQ(quads[0].top, c.top) << c.flags;
    }

    // The mode has to be 0 before enablePixelScaling is called, which otherwise leaves scaling
    // off.
    oxa.pixelFontMode = 0;
    font.enablePixelScaling();
    font.onResolutionChange();
    // With equal widths one virtual unit is one pixel, so snapping shows as the loss of the
    // fraction: 100.75 becomes 100 and 50.5 becomes 50.
    ASSERT_EQ(graphics->viewportWidth, graphics->virtualWidth);
    font.drawText(100.75f, 50.5f, 0, 0xFFFFFFFF, 0, u"ABC");
    const std::vector<DrawnQuad> snapped = drawnQuads();
    ASSERT_EQ(snapped.size(), 3u);
    EXPECT_EQ(snapped[0].left, 100);
    EXPECT_EQ(snapped[0].top, 50);
}

TEST_F(FontQuadTest, FallbackFlagDrawsAndMeasuresTheWholeLineWithTheSystemFont)
{
    Texture* letters = loadLetters();
    font.createCache();

    // Both letters have images in this font, so it is the flag that sends them to the system font.
    // That font caches even a line of two characters, which is why a row for "AB" is expected.
    font.drawText(100, 50, 0, 0xFFFFFFFF, FontQuad::FLAG_FALLBACK, u"AB");
    const std::vector<DrawnQuad> quads = drawnQuads();
    FontGDI* fallback = font.pFallbackFont;
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(font.getFallbackFont(), fallback);
    EXPECT_EQ(fallback->pCache->name, u"Impact8px");
    EXPECT_EQ(fallback->scale, Vec3(0.75f, 1, 1));
    const FontCacheEntry* row = fallback->pCache->findText(u"AB");
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(quads.empty());
    for (const DrawnQuad& quad : quads) {
        EXPECT_NE(quad.texture, letters->getHandle());
        EXPECT_EQ(quad.texture, row->pQuad->pTexture->getHandle());
    }

    // A limit of one pixel would fit no letter, but with the fallback flag it does not cut the
    // line: the count that comes back is the full four characters.
    int maxWidth = 1;
    float x = 0;
    float y = 0;
    font.measureText(x, y, false, &maxWidth, FontQuad::FLAG_FALLBACK, u"ABCD");
    EXPECT_EQ(maxWidth, 4);
    EXPECT_EQ(Vec3(x, y, 0), fallback->measure(u"ABCD"));
    int width = 0;
    int height = 0;
    int fallbackWidth = 0;
    int fallbackHeight = 0;
    font.measureLine(width, height, false, nullptr, FontQuad::FLAG_FALLBACK, u"ABCD");
    fallback->measureText(fallbackWidth, fallbackHeight, nullptr, nullptr, u"ABCD");
    EXPECT_EQ(width, fallbackWidth);
    EXPECT_EQ(height, fallbackHeight);
}

TEST_F(FontQuadTest, ShadowIsDrawnFirstOnlyWhenTextShadowsAreOn)
{
    loadLetters();
    font.createCache();
    Renderable renderable;
    renderable.position = {100, 50, 0};
    renderable.color = 0xFFFFFFFF;
    renderable.updateVisuals();

    // With text shadows off just the two letters are drawn. Reading the quads here also empties
    // the recording for the next call.
    font.drawTextShadowed(&renderable, 0, Vec3(2, -2, 0), 0x80000000, u"AB");
    EXPECT_EQ(drawnQuads().size(), 2u);

    graphics->bTextShadows = true;
    font.drawTextShadowed(&renderable, 0, Vec3(2, -2, 0), 0x80000000, u"AB");
    const std::vector<DrawnQuad> quads = drawnQuads();
    ASSERT_EQ(quads.size(), 4u);
    // The first two quads are the shadow, at 100 + 2 and 50 - 2 in its own colour; the text
    // follows at the renderable's position.
    EXPECT_EQ(quads[0].left, 102);
    EXPECT_EQ(quads[0].top, 48);
    EXPECT_EQ(quads[0].color, 0x80000000u);
    EXPECT_EQ(quads[2].left, 100);
    EXPECT_EQ(quads[2].color, 0xFFFFFFFFu);
    // Drawing the shadow must leave no trace of its offset or colour on the caller's renderable.
    EXPECT_EQ(renderable.position, Vec3(100, 50, 0));
    EXPECT_EQ(renderable.color, 0xFFFFFFFFu);

    // Centred and raised by a line: "AB" is 19 wide and 8 high.
    font.drawTextShadowedAt(100, 50, 0, 0xFFFFFFFF, Vec3(2, -2, 0), 0x80000000, u"AB");
    const std::vector<DrawnQuad> centred = drawnQuads();
    ASSERT_EQ(centred.size(), 4u);
    // Half of 19 is cut to 9, and one line of 8 lifts the top from 50 to 58.
    EXPECT_EQ(centred[2].left, 100 - 9);
    EXPECT_EQ(centred[2].top, 58);
}

TEST_F(FontQuadTest, EmptyLineDrawsNothing)
{
    loadLetters();
    font.createCache();
    font.drawText(100, 50, 0, 0xFFFFFFFF, 0, u"");
    font.drawText(100, 50, 0, 0xFFFFFFFF, FontQuad::FLAG_FALLBACK, u"");
    EXPECT_TRUE(drawnQuads().empty());
    // The fallback font is made on demand, and an empty line ends before it is needed.
    EXPECT_EQ(font.pFallbackFont, nullptr);
}

TEST_F(FontQuadTest, ALineBeforeTheCacheIsMadeIsDrawnGlyphByGlyph)
{
    loadLetters();
    // Five letters would be enough for the row cache, but createCache has not been called, so the
    // font must manage without one.
    font.drawText(100, 50, 0, 0xFFFFFFFF, 0, u"ABCDE");
    EXPECT_EQ(drawnQuads().size(), 5u);
}

// Text is placed by its caller: off the screen's view it is still drawn, and
// the debug view's bounds and collision circles are not drawn around it.
TEST_F(FontQuadTest, TextIsNeitherCulledNorMarkedAsAnObject)
{
    loadWesternPage();
    font.setCompositeChars(u"1252", u"Yes");
    font.createCache();
    Context screen;
    oxa.currentContext = &screen;
    oxa.debugLevel = 0x30;
    // The first text is short and gives an accent and two letters; the second is long enough to be
    // drawn as one cached row.
    const struct {
        const char16_t* text;
        size_t quads;
    } cases[] = {{u"\u00E9a", 3}, {u"ABCDEF", 1}};
    for (const auto& c : cases) {
        font.drawText(1000, 0, 0, 0xFFFFFFFF, 0, c.text);
        flush();
        // Counted before drawnQuads is called, since that empties the recorded draws.
        const size_t lines = size_t(std::count_if(recorder->draws.begin(), recorder->draws.end(),
                                                  [](const auto& draw) { return draw.primitive == Primitive::LineList; }));
        EXPECT_EQ(lines, 0u) << wideToUtf8(c.text);
        EXPECT_EQ(drawnQuads().size(), c.quads) << wideToUtf8(c.text);
    }
    oxa.debugLevel = 0;
    // The context is a local of this test, so the global pointer to it has to be cleared before it
    // goes out of scope.
    oxa.currentContext = nullptr;
}

}  // namespace

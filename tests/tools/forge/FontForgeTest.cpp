#include "FontCells.h"
#include "FontForge.h"
#include "FontIcons.h"

#include <gtest/gtest.h>

#include <map>

namespace {

FontCells forgeCells(const BitmapFontSpec& font, int codePage)
{
    std::vector<ForgedFontPage> pages;
    std::string error;
    EXPECT_TRUE(forgeFontPages(font, *findCodePage(codePage), pages, error)) << error;
    FontCells cells(font.firstPosition);
    for (ForgedFontPage& page : pages)
        cells.addPage(std::move(page.image), page.description);
    return cells;
}

int positionOf(int codePage, char16_t character)
{
    const CodePage& page = *findCodePage(codePage);
    for (int position = 0; position < 256; ++position)
        if (page.characters[size_t(position)] == character)
            return position;
    return -1;
}

bool isLowerCaseBase(char16_t base)
{
    return (base >= u'a' && base <= u'z') || base == DOTLESS_I_POSITION;
}

TEST(FontForgeTest, EveryPositionFromTheFirstHasACellAndTheGlyphsFillTheLine)
{
    for (const BitmapFontSpec& font : bitmapFonts()) {
        for (const int codePage : FONT_CODE_PAGES) {
            SCOPED_TRACE(std::string(font.name) + " " + std::to_string(codePage));
            const FontCells cells = forgeCells(font, codePage);
            ASSERT_EQ(cells.count(), 256 - font.firstPosition);
            if (font.bSinglePage) {
                EXPECT_EQ(cells.pageCount(), 1);
            }
            // Letters stand in cells of the full line height, so that the
            // font's line height is theirs.
            for (const char16_t letter : {u'A', u'g', u'0'})
                EXPECT_EQ(cells.at(letter)->region.height, cells.lineHeight());
        }
    }
}

// The loader raises an accent by its own height over the line the font names
// for capitals or lower-case letters; the cells must put letters there.
TEST(FontForgeTest, ComposedAccentsSitJustAboveTheirLetters)
{
    for (const BitmapFontSpec& font : bitmapFonts()) {
        if (!font.bComposes)
            continue;
        const FontCells cells = forgeCells(font, 1252);
        for (const CompositeChar& composite : compositeChars(1252)) {
            if (composite.bOwnPlace)
                continue;
            SCOPED_TRACE(std::string(font.name) + " U+" + std::to_string(int(composite.target)));
            const FontCells::Cell* accent = cells.at(positionOf(1252, composite.accent));
            const FontCells::Cell* base = cells.at(composite.base);
            ASSERT_TRUE(accent && base && accent->hasInk() && base->hasInk());
            const int line = isLowerCaseBase(composite.base) ? font.lowercaseLine : font.uppercaseLine;
            // Rows of the base cell: the accent ends one row above the line.
            const int accentBottom = line - 1;
            EXPECT_LE(accentBottom, base->inkTop());
            EXPECT_LE(base->inkTop() - accentBottom, 3);
        }
    }
}

TEST(FontForgeTest, CedillaAndOgonekHangBelowTheirLetters)
{
    const BitmapFontSpec* medium = findBitmapFont("fontMedium");
    ASSERT_NE(medium, nullptr);
    const BitmapFontSpec& font = *medium;
    for (const int codePage : {1250, 1252}) {
        const FontCells cells = forgeCells(font, codePage);
        for (const CompositeChar& composite : compositeChars(codePage)) {
            if (!composite.bOwnPlace)
                continue;
            const FontCells::Cell* mark = cells.at(positionOf(codePage, composite.accent));
            const FontCells::Cell* base = cells.at(composite.base);
            ASSERT_TRUE(mark && base && mark->hasInk());
            EXPECT_GT(mark->inkBottom(), base->inkBottom());
            // The font's edge adds its rows above the mark and below the letter.
            EXPECT_GE(mark->inkTop(), base->inkBottom() - 2 - 2 * font.edge);
        }
    }
}

TEST(FontForgeTest, BlankCharactersAdvanceAndIconsShow)
{
    for (const BitmapFontSpec& font : bitmapFonts()) {
        SCOPED_TRACE(font.name);
        const FontCells cells = forgeCells(font, 1252);
        const FontCells::Cell* noBreakSpace = cells.at(0xA0);
        ASSERT_NE(noBreakSpace, nullptr);
        EXPECT_FALSE(noBreakSpace->hasInk());
        EXPECT_GE(noBreakSpace->region.width + font.glyphSpacing, 2);
        for (char16_t code = 1; code < 0x20; ++code) {
            if (isFontIcon(code) && code >= font.firstPosition) {
                EXPECT_TRUE(cells.at(code)->hasInk()) << int(code);
            }
        }
    }
}

// The small and medium fonts carry a dark edge round their glyphs, so that
// white and coloured text reads over light pictures too; the edge lies in
// the cells the plain glyphs take, so every width and line height, and with
// them every layout, stays as it was.
TEST(FontForgeTest, EdgedFontsDrawADarkEdgeInsideThePlainGlyphsCells)
{
    for (const char* name : {"fontSmall", "fontMedium"}) {
        const BitmapFontSpec& font = *findBitmapFont(name);
        ASSERT_GT(font.edge, 0) << name;
        BitmapFontSpec plain = font;
        plain.edge = 0;
        for (const int codePage : FONT_CODE_PAGES) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(codePage));
            const FontCells edged = forgeCells(font, codePage);
            const FontCells cells = forgeCells(plain, codePage);
            ASSERT_EQ(edged.count(), cells.count());
            for (int position = font.firstPosition; position < 256; ++position) {
                ASSERT_EQ(edged.at(position)->region.width, cells.at(position)->region.width) << position;
                ASSERT_EQ(edged.at(position)->region.height, cells.at(position)->region.height) << position;
            }
            // A letter's pixels: its white fill and, round it, dark ones.
            const FontCells::Cell& letter = *edged.at(u'O');
            int dark = 0;
            int light = 0;
            for (int y = 0; y < letter.region.height; ++y) {
                for (int x = 0; x < letter.region.width; ++x) {
                    const uint32_t p = letter.image->pixel(letter.region.left + x, letter.region.top + y);
                    if (p >> 24 < 0x80)
                        continue;
                    const uint32_t green = p >> 8 & 0xFF;
                    dark += green < 0x40;
                    light += green > 0xC0;
                }
            }
            EXPECT_GT(light, 0);
            EXPECT_GT(dark, light / 2);
        }
    }
}

TEST(FontForgeTest, SameSourcesGiveTheSameBytes)
{
    std::map<std::string, MemoryArchiveSink> first, second;
    std::string error;
    ASSERT_TRUE(forgeFonts([&](const std::string& archive) -> ArchiveSink& { return first[archive]; }, error));
    ASSERT_TRUE(forgeFonts([&](const std::string& archive) -> ArchiveSink& { return second[archive]; }, error));
    EXPECT_EQ(first.size(), FONT_CODE_PAGES.size());
    EXPECT_TRUE(first.at("1252").entries.contains("gfx/font/1252/font-small-1.tga.preload"));
    for (const auto& [archive, sink] : first)
        EXPECT_TRUE(sink.entries == second[archive].entries) << archive;
}

}  // namespace

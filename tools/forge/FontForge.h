#pragma once

#include "Forge.h"

#include "engine/base/CodePages.h"
#include "engine/media/CompositeChars.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The game's five bitmap fonts as the forge renders them, with the metrics
// the loader gives each font; the cells are laid out to match those metrics.
struct BitmapFontSpec {
    const char* name;      // the font's resource name
    const char* fileBase;  // page files "gfx/font/<code page>/<fileBase>-<n>.tga"
    // Code-page position of the first cell: the tiny font starts after the
    // space, and only its first page is ever read.
    int firstPosition;
    bool bSinglePage;
    int pixelSize;      // em size of the source face
    int glyphSpacing;   // extra advance the loader adds after every glyph
    int uppercaseLine;  // rows from a cell's top to the top of the capitals
    int lowercaseLine;  // rows from a cell's top to the top of lower-case letters
    int outline;        // width in pixels of a dark outline around the glyphs
    // Width in pixels of a dark edge round the glyphs inside their cells:
    // the cells and metrics stay those of the plain glyphs.
    int edge;
    bool bShaded;       // fill fading from white at the top to cool grey below
    bool bComposes;     // the loader composes accented letters for it
};

const std::vector<BitmapFontSpec>& bitmapFonts();
// Null for a name that is not one of the fonts.
const BitmapFontSpec* findBitmapFont(std::string_view name);

// The code pages that fonts are made for; each has its own font archive.
inline constexpr std::array<int, 5> FONT_CODE_PAGES{1250, 1251, 1252, 1253, 1255};

// "gfx/font/1252/font-small-1.tga" (pages count from 1).
std::string fontPageFile(int codePage, const BitmapFontSpec& font, int page);

// One glyph page: the image and one skin per cell, in code-page order.
struct ForgedFontPage {
    std::string file;
    PixelImage image;
    SkinDescription description;
};

// Renders the pages of every font for every code page. Entries go to the
// sink named after the code page ("1252" for Kestrov.dat.1252).
bool forgeFonts(const SinkChooser& sinks, std::string& error);
// The pages of one font for one code page, in page order.
bool forgeFontPages(const BitmapFontSpec& font, const CodePage& codePage, std::vector<ForgedFontPage>& pages,
                    std::string& error);

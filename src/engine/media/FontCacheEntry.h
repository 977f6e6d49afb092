#pragma once

#include "engine/media/MemoryImageFile.h"
#include "engine/object/OxaBase.h"

#include <cstdint>
#include <string>
#include <string_view>

class FontQuad;
class Quad;
class Renderable;
class Texture;

// One row of a text cache texture, holding the picture of a text line or of
// one part of a long line. A line's parts are chained through pNext; only
// the first part (the primary line) carries the text.
class FontCacheEntry : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    static constexpr int FREE_FRAME = -999;

    FontCacheEntry(Texture* texture, int margin, const Rect& bounds);
    ~FontCacheEntry() override;

    // Frees the row and every part after it; the cleared pixels reach the
    // texture with the row's next fill.
    void release();
    // Copies columns x0 up to x1 and rows y0 up to y1 (ends exclusive) of a
    // top-down white-on-black image into the row, its blue channel becoming
    // the row's alpha.
    void fillCacheFromGDI(const uint32_t* pixels, int sourceWidth, int sourceHeight, int x0, int y0, int y1,
                          int x1);
    // Copies the glyph images of as many leading characters of the text as
    // the row holds (accents excepted) and returns their number.
    int fillCacheFromFontQuad(FontQuad* font, std::u16string_view text);
    // Draws the filled part of the row in the renderable's colour and world
    // transform, and marks the row used in this frame.
    void draw(Renderable* renderable);
    // Draws the row and every part after it side by side, moving the
    // renderable right by each part's scaled width.
    static void drawLine(FontCacheEntry* first, Renderable& renderable);

    bool bPrimaryLine = true;
    FontCacheEntry* pNext = nullptr;
    int lastUsedFrame = FREE_FRAME;
    std::u16string text;
    Quad* pQuad = nullptr;
    Rect cacheBounds;
    int margin = 0;

private:
    MemoryImageFile& sourceImage();
    // Shows the filled part of the row and uploads the whole row.
    void showFilled(const Rect& filled);
};

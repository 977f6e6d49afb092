/*
 * Fills, draws and frees one row of a cache texture. Both fills write into the texture's saved
 * source image, then narrow the quad to the filled part and upload the row. Drawing goes through
 * the quad and stamps the row with the current frame, which is what keeps the cache from reusing
 * it. Release works on the source image alone and follows the chain of parts.
 */
#include "engine/media/FontCacheEntry.h"

#include "engine/base/ErrorManager.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/FontQuad.h"
#include "engine/media/Quad.h"
#include "engine/media/Renderable.h"
#include "engine/media/Texture.h"

#include <algorithm>

OXA_REGISTER_CLASS_NO_FACTORY(FontCacheEntry, OxaBase);

// The row owns its quad but not the texture, which other rows share.
FontCacheEntry::FontCacheEntry(Texture* texture, int margin, const Rect& bounds)
    : cacheBounds(bounds), margin(margin)
{
    pQuad = new Quad;
    pQuad->pTexture = texture;
    pQuad->setRegion(bounds.left, bounds.top, bounds.bottom, bounds.right);
}

FontCacheEntry::~FontCacheEntry()
{
    delete pQuad;
}

// FREE_FRAME lies far enough in the past to make the row reusable at once. Through the recursion
// each later part becomes a primary row again, so the cache can hand it out by itself.
void FontCacheEntry::release()
{
    sourceImage().clear(&cacheBounds, true);
    text.clear();
    bPrimaryLine = true;
    lastUsedFrame = FREE_FRAME;
    if (pNext)
        pNext->release();
    pNext = nullptr;
}

void FontCacheEntry::fillCacheFromGDI(const uint32_t* pixels, int sourceWidth, int sourceHeight, int x0, int y0,
                                      int y1, int x1)
{
    lastUsedFrame = OXA_MEDIA->frameNumber;
    const Rect filled{cacheBounds.left + margin, cacheBounds.top, cacheBounds.top + (y1 - y0),
                      cacheBounds.left + margin + (x1 - x0)};
    int dx = cacheBounds.left + margin;
    // The neighbouring columns of the source go into the margins, so that
    // filtering at the seams between the parts of a line matches the line.
    int copyFrom = x0;
    int copyTo = x1;
    if (margin > 0) {
        if (x0 > 0) {
            --dx;
            --copyFrom;
        }
        if (x1 < sourceWidth)
            ++copyTo;
    }
    MemoryImageFile* pDestMIF = pQuad->pTexture->pSavedSourceData.get();
    OXA_ASSERT(pDestMIF != NULL);
    const int loopWidth = copyTo - copyFrom;
    const int loopHeight = y1 - y0;
    OXA_ASSERT(loopWidth <= cacheBounds.width());
    OXA_ASSERT(loopHeight <= cacheBounds.height());
    OXA_ASSERT(y0 >= 0 && y1 <= sourceHeight);
    for (int y = 0; y < loopHeight; ++y) {
        const uint32_t* source = pixels + size_t(y0 + y) * size_t(sourceWidth) + size_t(copyFrom);
        for (int x = 0; x < loopWidth; ++x) {
            uint32_t& dest = pDestMIF->pixel(dx + x, cacheBounds.top + y);
            // Only alpha is replaced; the colour bits stay as the last clear left them, so the
            // tint comes from the renderable.
            dest = (dest & 0x00FFFFFFu) | ((source[x] & 0xFFu) << 24);
        }
    }
    showFilled(filled);
}

int FontCacheEntry::fillCacheFromFontQuad(FontQuad* font, std::u16string_view text)
{
    lastUsedFrame = OXA_MEDIA->frameNumber;
    MemoryImageFile& image = sourceImage();
    image.clear(&cacheBounds, font->bClearCacheWhite);
    const int hq2x = OXA_MEDIA->hq2x;
    int x = cacheBounds.left + margin;
    const int limit = cacheBounds.right - margin;
    int numCharsBlitted = 0;
    for (const char16_t c : text) {
        const FontQuad::Glyph& glyph = font->getGlyph(c);
        const int w = glyph.pBaseQuad ? int(glyph.pBaseQuad->width) : font->emptyGlyphWidth;
        // Spacing more negative than the glyph's width would move the pen backwards, so the step
        // stops at 0.
        const int step = std::max(0, hq2x * w + hq2x * glyph.spacing);
        // A character that would end exactly on the limit already goes to the next row. With a row
        // from 0 to 256, a margin of 1 and steps of 10, the pen starts at 1 and 25 characters fit,
        // ending at 251.
        if (x + step >= limit)
            break;
        if (glyph.pBaseQuad) {
            const Point at{x, cacheBounds.top};
            image.blit(*glyph.pBaseQuad->pTexture->getSavedSourceData(), &glyph.pBaseQuad->region, &at);
        }
        x += step;
        ++numCharsBlitted;
    }
    OXA_ASSERT(numCharsBlitted > 0);
    showFilled(Rect{cacheBounds.left + margin, cacheBounds.top, cacheBounds.top + hq2x * font->fontHeightRaw, x});
    return numCharsBlitted;
}

void FontCacheEntry::draw(Renderable* renderable)
{
    Renderable temporary;
    temporary.bSkipVisibility = true;
    temporary.color = renderable->color;
    temporary.pSkin = pQuad;
    temporary.setPostMatrix(&renderable->xform);
    temporary.render();
    lastUsedFrame = OXA_MEDIA->frameNumber;
}

// A null first row draws nothing. The renderable is left at the end of the line, so a caller that
// needs its old position must save it. The visuals are updated after each move because draw()
// places a part by the transform, not by the position.
void FontCacheEntry::drawLine(FontCacheEntry* first, Renderable& renderable)
{
    for (FontCacheEntry* entry = first; entry; entry = entry->pNext) {
        entry->draw(&renderable);
        renderable.position.x += entry->pQuad->width * renderable.scale.x;
        renderable.updateVisuals();
    }
}

MemoryImageFile& FontCacheEntry::sourceImage()
{
    return *pQuad->pTexture->getSavedSourceData();
}

// The upload covers the whole row rather than the filled part, so the margins and the cleared
// remains of a longer earlier line reach the texture as well.
void FontCacheEntry::showFilled(const Rect& filled)
{
    pQuad->setRegion(filled.left, filled.top, filled.bottom, filled.right);
    pQuad->setAlignment(7);
    const Point corner{cacheBounds.left, cacheBounds.top};
    pQuad->pTexture->copyImageData(sourceImage(), &cacheBounds, &corner);
}

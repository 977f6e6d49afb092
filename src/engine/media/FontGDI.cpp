/*
 * Measures and draws single lines in a system typeface. Drawing measures the line for its
 * placement, fetches its rows from the cache, rasterising the line on a miss, and draws them under
 * the caller's transform. Layout values are raw pixels, while the line font and the cache work at
 * hq2x times that size; measureText() divides by hq2x and renderToCache() multiplies again. Colour
 * is applied while drawing, so one cached picture serves all colours.
 */
#include "engine/media/FontGDI.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/FontCache.h"
#include "engine/media/FontCacheEntry.h"
#include "engine/media/Quad.h"
#include "engine/media/Renderable.h"
#include "platform/LineFont.h"

#include <vector>

OXA_REGISTER_CLASS_NO_FACTORY(FontGDI, OxaBase);

namespace {

// Face names are kept to the length the system's font records hold.
constexpr size_t LF_FACESIZE = 32;

}  // namespace

// A height of 24 with scaleY 1 gives a raw height of 24, a baseline at 19, an uppercase line at 4
// and a lowercase line at 8, all rounded down. The three lines are computed from fontHeightRaw, so
// it must stay declared before them in the class. scaleY must not be 0.
FontGDI::FontGDI(int height, float scaleX, float scaleY, float scaleZ, const std::u16string& fontName)
    : fontHeight(height),
      fontHeightRaw(int(float(height) / scaleY)),
      fontBaselineRaw(fontHeightRaw * 80 / 100),
      fontUppercaseLineRaw(fontHeightRaw * 20 / 100),
      fontLowercaseLineRaw(fontHeightRaw * 34 / 100),
      scale(scaleX, scaleY, scaleZ)
{
    constexpr auto function = u"FontGDI::FontGDI";
    oxaLog(function, u"Creating GDI font (height=%d pixels, raw=%d).", height, fontHeightRaw);
    oxaLog(function, u"fontBaselineRaw=%d, fontUppercaseLineRaw=%d, fontLowercaseLineRaw=%d", fontBaselineRaw,
           fontUppercaseLineRaw, fontLowercaseLineRaw);
    OXA_ASSERT(fontName.length() < LF_FACESIZE - 1);
    const int hq2x = OXA_MEDIA->hq2x;
    hFont = platform::LineFont::open(wideToUtf8(fontName), hq2x * fontHeightRaw);
    OXA_ASSERT(hFont != NULL);
    // The extra texel of row height separates a line from the row below it.
    pCache = new FontCache(hq2x * fontHeightRaw + 1, true, formatString(u"%s%dpx", fontName, fontHeight));
}

FontGDI::~FontGDI()
{
    // The cache is not added as a child, so it has to be deleted here.
    delete pCache;
}

// A negative firstA or lastC is ink beyond the advance box and widens the line. An extent of 100
// with firstA -3 and lastC -2 becomes 100 + 3 + 2 + 2 = 107, with 4 added to the left overhang and
// 3 to the right. The overhangs are added to, so callers must initialise them; an empty text
// leaves them alone.
void FontGDI::measureText(int& width, int& height, int* leftOverhang, int* rightOverhang, std::u16string_view text)
{
    if (text.empty()) {
        width = 0;
        height = fontHeightRaw;
        return;
    }
    const platform::LineFont::Extent extent = hFont->measure(text);
    int w = extent.width;
    if (extent.firstA < 0) {
        w -= extent.firstA;
        if (leftOverhang)
            *leftOverhang -= extent.firstA;
    }
    if (extent.lastC < 0) {
        w -= extent.lastC;
        if (rightOverhang)
            *rightOverhang -= extent.lastC;
    }
    // A pixel of room on either side keeps antialiased edges whole.
    w += 2;
    if (leftOverhang)
        ++*leftOverhang;
    if (rightOverhang)
        ++*rightOverhang;
    // Only the size is divided down to raw pixels. The overhangs stay in rasterised pixels, the
    // unit in which renderToCache() passes the left one on.
    const int hq2x = OXA_MEDIA->hq2x;
    width = w / hq2x;
    height = extent.height / hq2x;
}

Vec3 FontGDI::measure(std::u16string_view text)
{
    int width = 0;
    int height = 0;
    measureText(width, height, nullptr, nullptr, text);
    return {float(width) * scale.x, float(height) * scale.y, 0};
}

FontCacheEntry* FontGDI::getCachedText(std::u16string_view text)
{
    if (FontCacheEntry* entry = pCache->findText(text))
        return entry;
    return renderToCache(text);
}

FontCacheEntry* FontGDI::renderToCache(std::u16string_view text)
{
    int width = 0;
    int height = 0;
    int leftOverhang = 0;
    measureText(width, height, &leftOverhang, nullptr, text);
    const int hq2x = OXA_MEDIA->hq2x;
    const int w = hq2x * width;
    const int h = hq2x * height;
    // The null result is fine for drawLine(), which then draws nothing.
    if (w == 0)
        return nullptr;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    hFont->render(text, pixels.data(), w, h, leftOverhang);
    return pCache->cacheTextFromGDI(pixels.data(), text, w, h);
}

// For a width of 101, centring gives -50 and right alignment -101. With an uppercase line of 4 and
// a baseline of 19, raising by the uppercase middle adds (4 + 19) / 2 = 11 to y.
PrintOffset printFlagOffset(int flags, int width, int lineHeight, int baseline, int uppercaseLine)
{
    PrintOffset offset;
    if (flags & FontGDI::FLAG_RIGHT)
        offset.x = -width;
    if (flags & FontGDI::FLAG_CENTER)
        offset.x -= width / 2;
    if (flags & FontGDI::FLAG_RAISE_HALF_LINE)
        offset.y += lineHeight / 2;
    if (flags & FontGDI::FLAG_RAISE_LINE)
        offset.y += lineHeight;
    if (flags & FontGDI::FLAG_RAISE_UPPERCASE_MIDDLE)
        offset.y += (uppercaseLine + baseline) / 2;
    if (flags & FontGDI::FLAG_RAISE_BASELINE)
        offset.y += baseline;
    return offset;
}

Vec3 FontGDI::flagOffset(int flags, int width) const
{
    const PrintOffset offset = printFlagOffset(flags, width, fontHeightRaw, fontBaselineRaw, fontUppercaseLineRaw);
    return {float(offset.x) * scale.x, float(offset.y) * scale.y, 0};
}

void FontGDI::renderText(Renderable* renderable, int flags, std::u16string_view text)
{
    if (text.empty())
        return;
    int width = 0;
    int height = 0;
    measureText(width, height, nullptr, nullptr, text);
    // Text follows its caller's placement: it is neither culled on its own
    // nor marked or hit-tested as an object.
    Renderable placed;
    placed.bSkipVisibility = true;
    placed.color = renderable->color;
    placed.position = flagOffset(flags, width);
    placed.scale = scale;
    // The caller's transform is applied after the line's own offset and scale, so the offset moves
    // and scales along with the caller.
    placed.setPostMatrix(&renderable->xform);
    FontCacheEntry::drawLine(getCachedText(text), placed);
}

void FontGDI::drawText(float x, float y, float z, uint32_t color, int flags, std::u16string_view text)
{
    Renderable renderable;
    renderable.color = color;
    renderable.position = {x, y, z};
    // renderText() reads the transform, so it must be brought up to date with the position first.
    renderable.updateVisuals();
    renderText(&renderable, flags, text);
}

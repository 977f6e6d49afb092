#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class LineFont;
}
class FontCache;
class FontCacheEntry;
class Renderable;

// The raw offset at which a line of that width starts, from the placement
// print flags of FontGDI; the offsets of several flags add up.
struct PrintOffset {
    int x = 0;
    int y = 0;
};
PrintOffset printFlagOffset(int flags, int width, int lineHeight, int baseline, int uppercaseLine);

// A font drawn with a system typeface: each distinct line is rasterised once
// into the font's text cache and then drawn from there as textured quads.
// Measurements are in raw virtual pixels, before `scale`; the rasterised
// pictures are hq2x times larger.
class FontGDI : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    // Print flags, shared with the bitmap fonts; the offsets of several add up.
    static constexpr int FLAG_CENTER = 4;
    static constexpr int FLAG_RIGHT = 8;
    static constexpr int FLAG_RAISE_HALF_LINE = 0x10;
    static constexpr int FLAG_RAISE_LINE = 0x20;
    static constexpr int FLAG_RAISE_UPPERCASE_MIDDLE = 0x40;
    static constexpr int FLAG_RAISE_BASELINE = 0x80;

    FontGDI(int height, float scaleX, float scaleY, float scaleZ, const std::u16string& fontName);
    ~FontGDI() override;

    // The raw size of one line. The overhangs, when given, grow by how far
    // the ink reaches past the first and last advance, plus one.
    void measureText(int& width, int& height, int* leftOverhang, int* rightOverhang, std::u16string_view text);
    Vec3 measure(std::u16string_view text);
    // The first row of the cached line, rasterising it on a miss; null for a
    // line of no width.
    FontCacheEntry* getCachedText(std::u16string_view text);
    FontCacheEntry* renderToCache(std::u16string_view text);
    // Draws the line in the renderable's colour and world transform.
    void renderText(Renderable* renderable, int flags, std::u16string_view text);
    void drawText(float x, float y, float z, uint32_t color, int flags, std::u16string_view text);

    int fontHeight = 0;
    FontCache* pCache = nullptr;
    int fontHeightRaw = 0;
    int fontBaselineRaw = 0;
    int fontUppercaseLineRaw = 0;
    int fontLowercaseLineRaw = 0;
    Vec3 scale{1, 1, 1};
    std::unique_ptr<platform::LineFont> hFont;

private:
    Vec3 flagOffset(int flags, int width) const;
};

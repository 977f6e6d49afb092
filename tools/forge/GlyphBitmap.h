#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One glyph as the font pages take it: a picture of straight-alpha ARGB
// pixels placed against the pen and the baseline. Freshly rasterised glyphs
// are white with their coverage as alpha; the fonts' looks recolour them.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;     // columns from the pen to the picture's first column
    int top = 0;      // rows from the picture's first row down to the baseline
    int advance = 0;  // pixels the pen moves on
    std::vector<uint32_t> pixels;

    GlyphBitmap() = default;
    GlyphBitmap(int width, int height, int left, int top, int advance);

    uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t alpha(int x, int y) const { return uint8_t(at(x, y) >> 24); }
    // Whether any pixel shows.
    bool hasInk() const;
};

// White at the given coverage.
inline uint32_t whiteAt(uint32_t coverage)
{
    return coverage << 24 | 0xFFFFFFu;
}

/*
 * Creates glyph pictures that start out fully transparent, where a negative size gives no pixels,
 * and tests them for visible ink.
 */
#include "GlyphBitmap.h"

#include <algorithm>

GlyphBitmap::GlyphBitmap(int width, int height, int left, int top, int advance)
    : width(width), height(height), left(left), top(top), advance(advance),
      pixels(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0u)
{
}

bool GlyphBitmap::hasInk() const
{
    return std::any_of(pixels.begin(), pixels.end(), [](uint32_t pixel) { return pixel >> 24 != 0; });
}

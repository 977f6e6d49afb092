/*
 * Gathers the glyph cells of a font's pages into one list, in the order the pages arrive, so that
 * a code-page position finds its cell by subtraction. Ink is any pixel whose alpha is not zero.
 */
#include "FontCells.h"

#include <algorithm>

void FontCells::addPage(PixelImage image, const SkinDescription& description)
{
    // Cells point at the stored page; a deque leaves its elements in place when it grows at the
    // end, so later pages don't break those pointers.
    const PixelImage& page = pages.emplace_back(std::move(image));
    for (const SkinRegion& region : description.skins)
        cells.push_back({&page, region});
}

const FontCells::Cell* FontCells::at(int position) const
{
    // With a first position of 33, 'A' (65) is cell 32.
    const int index = position - firstPosition;
    return index >= 0 && index < count() ? &cells[size_t(index)] : nullptr;
}

int FontCells::lineHeight() const
{
    int height = 0;
    for (const Cell& cell : cells)
        height = std::max(height, cell.region.height);
    return height;
}

bool FontCells::Cell::hasInk() const
{
    return inkTop() < region.height;
}

int FontCells::Cell::inkTop() const
{
    for (int y = 0; y < region.height; ++y)
        for (int x = 0; x < region.width; ++x)
            if (image->pixel(region.left + x, region.top + y) >> 24)
                return y;
    return region.height;
}

int FontCells::Cell::inkBottom() const
{
    // Here y is one past the row tested, so a blank cell gives 0, where inkTop gives the height.
    for (int y = region.height; y > 0; --y)
        for (int x = 0; x < region.width; ++x)
            if (image->pixel(region.left + x, region.top + y - 1) >> 24)
                return y;
    return 0;
}

#pragma once

#include "engine/media/SkinDescription.h"

#include "engine/media/PixelImage.h"

#include <deque>
#include <optional>
#include <vector>

// The glyph cells of one font's pages, by code-page position, as the game's
// font takes them: the pages' skins in order from the font's first position.
class FontCells {
public:
    explicit FontCells(int firstPosition) : firstPosition(firstPosition) {}

    void addPage(PixelImage image, const SkinDescription& description);

    struct Cell {
        const PixelImage* image = nullptr;
        SkinRegion region;

        bool hasInk() const;
        // First and one past the last row (of the cell) holding ink.
        int inkTop() const;
        int inkBottom() const;
    };

    // Null for a position the pages hold no cell for.
    const Cell* at(int position) const;
    int count() const { return int(cells.size()); }
    // The tallest cell: the font's line height.
    int lineHeight() const;
    int pageCount() const { return int(pages.size()); }

private:
    int firstPosition;
    std::deque<PixelImage> pages;
    std::vector<Cell> cells;
};

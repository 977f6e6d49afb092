#pragma once

#include "engine/media/RenderDevice.h"

#include <vector>

// Large device textures (pages) that many small textures share, so that
// sprites of different textures on one page reach the device in one draw.
//
// A texture takes a rectangle when it first becomes resident, as pictures
// arrive one at a time, and keeps it until it goes: the rectangles of a page
// are laid on shelves, rows as high as the first rectangle placed in them,
// filled left to right. A page's device texture exists while one of its
// textures is resident; a page whose textures are all gone starts empty.
class TextureAtlas {
public:
    static constexpr int PAGE_SIZE = 2048;

    // A rectangle of a page, in texels.
    struct Slot {
        int page = -1;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // The one atlas of the program.
    static TextureAtlas& instance();

    static bool fits(int width, int height)
    {
        return width > 0 && height > 0 && width <= PAGE_SIZE && height <= PAGE_SIZE;
    }

    // A free rectangle of this size (which must fit a page), on the first page
    // with room, else on a new one.
    Slot place(int width, int height);
    // Gives the rectangle back; the page starts empty once it holds none.
    void remove(const Slot& slot);

    // The page's device texture, made on the graphics device when it has
    // none; each call counts one more resident texture on it.
    TextureHandle makeResident(const Slot& slot);
    // One resident texture fewer; the last one lets the device texture go.
    void evict(const Slot& slot);

    // Copies pixels to a point of the rectangle.
    void upload(const Slot& slot, int x, int y, int width, int height, const uint32_t* pixels);

private:
    struct Shelf {
        int y;
        int height;
        int used;
    };
    struct Page {
        std::vector<Shelf> shelves;
        int slots = 0;
        int resident = 0;
        TextureHandle handle = 0;
        RenderDevice* device = nullptr;
    };

    static bool placeOnPage(Page& page, int width, int height, int& x, int& y);
    void releaseDevice(Page& page);

    std::vector<Page> pages;
};

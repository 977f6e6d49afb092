/*
 * Packs images into shared square pages, each filled by shelves: horizontal strips that take
 * rectangles from left to right. place() reserves a rectangle that stays fixed, makeResident()
 * makes sure its page has a device texture, and upload() then writes into it; evict() and remove()
 * take back what makeResident() and place() gave. Each page keeps two counts for this, slots for
 * reserved rectangles and resident for the users of its device texture.
 */
#include "engine/media/TextureAtlas.h"

#include "engine/base/ErrorManager.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Texture.h"

namespace {

constexpr int64_t PAGE_BYTES = int64_t(TextureAtlas::PAGE_SIZE) * TextureAtlas::PAGE_SIZE * 4;

RenderDevice* currentDevice()
{
    return OXA_MEDIA && OXA_MEDIA->pOxaGraphics ? &OXA_MEDIA->pOxaGraphics->device() : nullptr;
}

}  // namespace

TextureAtlas& TextureAtlas::instance()
{
    static TextureAtlas atlas;
    return atlas;
}

// The shelf that wastes the least height, else a new shelf below the others.
bool TextureAtlas::placeOnPage(Page& page, int width, int height, int& x, int& y)
{
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves) {
        // With shelves of 20 and 40 that both have room, a height of 18 goes to the one of 20,
        // wasting 2.
        if (shelf.height >= height && shelf.used + width <= PAGE_SIZE && (!best || shelf.height < best->height))
            best = &shelf;
    }
    if (!best) {
        const int top = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
        if (top + height > PAGE_SIZE)
            return false;
        best = &page.shelves.emplace_back(Shelf{top, height, 0});
    }
    x = best->used;
    y = best->y;
    best->used += width;
    return true;
}

TextureAtlas::Slot TextureAtlas::place(int width, int height)
{
    OXA_ASSERT(fits(width, height));
    Slot slot{0, 0, 0, width, height};
    for (; size_t(slot.page) < pages.size(); ++slot.page) {
        if (placeOnPage(pages[size_t(slot.page)], width, height, slot.x, slot.y))
            break;
    }
    if (size_t(slot.page) == pages.size())
        placeOnPage(pages.emplace_back(), width, height, slot.x, slot.y);
    ++pages[size_t(slot.page)].slots;
    return slot;
}

void TextureAtlas::remove(const Slot& slot)
{
    Page& page = pages.at(size_t(slot.page));
    // A single place is not reused; only when the last slot goes is the whole page free again, its
    // shelves cleared.
    if (--page.slots > 0)
        return;
    page.shelves.clear();
    page.resident = 0;
    releaseDevice(page);
}

TextureHandle TextureAtlas::makeResident(const Slot& slot)
{
    Page& page = pages.at(size_t(slot.page));
    RenderDevice* device = currentDevice();
    OXA_ASSERT(device != nullptr);
    // A handle of a device that has gone means nothing on this one.
    if (page.handle && page.device != device) {
        // The count belonged to textures on the old device, so it starts again from 0; the old
        // handle is just forgotten.
        page.handle = 0;
        page.resident = 0;
        Texture::residentTextureBytes -= PAGE_BYTES;
    }
    if (!page.handle) {
        page.handle = device->createTexture(PAGE_SIZE, PAGE_SIZE);
        page.device = device;
        Texture::residentTextureBytes += PAGE_BYTES;
    }
    ++page.resident;
    return page.handle;
}

void TextureAtlas::evict(const Slot& slot)
{
    Page& page = pages.at(size_t(slot.page));
    // The test for 0 covers a texture whose page was reset by a change of device after it became
    // resident.
    if (page.resident > 0 && --page.resident == 0)
        releaseDevice(page);
}

void TextureAtlas::upload(const Slot& slot, int x, int y, int width, int height, const uint32_t* pixels)
{
    const Page& page = pages.at(size_t(slot.page));
    OXA_ASSERT(page.handle != 0 && page.device == currentDevice());
    OXA_ASSERT(x >= 0 && y >= 0 && x + width <= slot.width && y + height <= slot.height);
    page.device->updateTexture(page.handle, slot.x + x, slot.y + y, width, height, pixels);
}

void TextureAtlas::releaseDevice(Page& page)
{
    if (!page.handle)
        return;
    // A handle of another device is not destroyed, yet its bytes still leave the statistics.
    if (page.device == currentDevice())
        page.device->destroyTexture(page.handle);
    Texture::residentTextureBytes -= PAGE_BYTES;
    page.handle = 0;
    page.device = nullptr;
}

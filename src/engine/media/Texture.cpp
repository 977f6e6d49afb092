/*
 * Keeps an image's layout and its texels apart: the constructor reads a description, settles
 * sizes, tiling and packing and lays out quads, while the pixels come later unless delayed loading
 * is off. bind() calls makeResident(), which creates the device texture or takes a place in the
 * atlas, and reloadImage() then decodes and uploads. An image cut into tiles has no device texture
 * itself; its tiles hold the texels and pass a reload up to it. releaseTexture() drops the texels
 * but neither requested sizes nor skins, so the next bind() runs the same path again.
 */
#include "engine/media/Texture.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/FileManager.h"
#include "engine/base/FileStream.h"
#include "engine/base/FormatString.h"
#include "engine/base/Logger.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Quad.h"
#include "engine/media/TiledSkin.h"
#include "engine/media/VertexBatch.h"

#include <algorithm>

OXA_REGISTER_CLASS_NO_FACTORY(Texture, OxaBase);

int64_t Texture::residentTextureBytes = 0;

namespace {

OxaGraphics& graphics()
{
    return *OXA_MEDIA->pOxaGraphics;
}

FileManager& files()
{
    return *OXA_MEDIA->fileManager;
}

// Sets the file manager's bDiskOverride for a block.
class DiskOverride {
public:
    explicit DiskOverride(bool value) : saved(files().bDiskOverride) { files().bDiskOverride = value; }
    ~DiskOverride() { files().bDiskOverride = saved; }
    DiskOverride(const DiskOverride&) = delete;
    DiskOverride& operator=(const DiskOverride&) = delete;

private:
    bool saved;
};

// Every region inside the image: the tiling relies on it.
bool isUsable(const SkinDescription& d)
{
    if (!PixelImage::isValidSize(d.imageWidth, d.imageHeight))
        return false;
    // Subtracting the size from the image side keeps huge values read from a file from
    // overflowing, as left + width could. Left 60 and width 50 in an image 100 wide fail, since 60
    // > 50. A description without regions passes.
    return std::all_of(d.skins.begin(), d.skins.end(), [&d](const SkinRegion& s) {
        return s.left >= 0 && s.top >= 0 && s.width > 0 && s.height > 0 && s.left <= d.imageWidth - s.width &&
               s.top <= d.imageHeight - s.height;
    });
}

SkinDescription wholeImage(int width, int height, bool bHasAlpha)
{
    SkinDescription d;
    d.imageWidth = width;
    d.imageHeight = height;
    d.bHasAlpha = bHasAlpha;
    d.skins = {{0, 0, width, height, 0, 0}};
    return d;
}

void flushDrawing()
{
    if (OXA_MEDIA && OXA_MEDIA->pOxaGraphics)
        VertexBatch::instance().flush(graphics().device());
}

}  // namespace

Texture::Texture(int flags, const std::u16string& fileName)
    : fileName(fileName), flags(flags), bDiskOverride(files().bDiskOverride)
{
    // Tiles become children of this object, which makes the texture their grandparent;
    // makeResident() climbs by exactly that distance.
    tiles = new OxaBase;
    addChild(tiles);
    const SkinDescription d = readSkinDescription();
    bHasAlpha = (flags & FLAG_FORCE_ALPHA) || d.bHasAlpha;
    createEmptyTexture(d.imageWidth, d.imageHeight, flags, true);
    if (realWidth >= d.imageWidth && realHeight >= d.imageHeight) {
        createSkins(d);
    } else if (flags & FLAG_HALVE) {
        int w = d.imageWidth;
        int h = d.imageHeight;
        // An image of 1000 x 300 with a limit of 256 goes to 500 x 150 and then 250 x 75, so
        // scaleFactor is 4 and, at hq2x 1, width becomes 1024. Skins stay in source pixels: 1000 /
        // 1024 is the same place as 250 / 256.
        while (realWidth < w || realHeight < h) {
            w /= 2;
            h /= 2;
            scaleFactor *= 2;
        }
        width *= scaleFactor;
        height *= scaleFactor;
        createSkins(d);
    } else {
        cutIntoTiles(d);
    }
    bPacked = (flags & FLAG_PACK) && !tiles->firstChild && scaleFactor == 1 &&
              TextureAtlas::fits(d.imageWidth + 2, d.imageHeight + 2);
    packedWidth = d.imageWidth;
    packedHeight = d.imageHeight;
    // Half a texel past the image samples only its border.
    const float w = float(width * OXA_MEDIA->hq2x);
    const float h = float(height * OXA_MEDIA->hq2x);
    packedUV = {-0.5f / w, -0.5f / h, (float(packedWidth) + 0.5f) / w, (float(packedHeight) + 0.5f) / h};
    if (flags & FLAG_KEEP_SOURCE)
        pSavedSourceData = std::make_unique<MemoryImageFile>(MemoryFile::FLAG_DELAYED, fileName);
    if (!OXA_MEDIA->bEnableDelayedLoad) {
        makeResident();
    } else {
        const DiskOverride guard(bDiskOverride);
        files().verifyFile(fileName);
    }
}

// There is no file name here, so the texture is never packed and its texels come from
// copyImageData() or the kept source. cutIntoTiles() makes its tiles this way.
Texture::Texture(int w, int h, int flags) : flags(flags)
{
    tiles = new OxaBase;
    addChild(tiles);
    createEmptyTexture(w, h, flags, true);
    OXA_ASSERT(realWidth >= requestedWidth);
    OXA_ASSERT(realHeight >= requestedHeight);
    if (flags & FLAG_KEEP_SOURCE)
        pSavedSourceData = std::make_unique<MemoryImageFile>(realWidth, realHeight);
    Quad* quad = new Quad;
    quad->pTexture = this;
    quad->setRegion(0, 0, requestedHeight, requestedWidth);
    skins.push_back(quad);
}

Texture::~Texture()
{
    for (Skin* skin : skins)
        delete skin;
    releaseTexture();
    if (atlasSlot)
        TextureAtlas::instance().remove(*atlasSlot);
}

void Texture::createEmptyTexture(int w, int h, int flags, bool bDefer)
{
    width = requestedWidth = realWidth = w;
    height = requestedHeight = realHeight = h;
    const int hq2x = OXA_MEDIA->hq2x;
    if (graphics().bSimulate256x256TextureHW) {
        const int limit = hq2x * (flags & FLAG_ALLOW_512 ? 512 : 256);
        // Rounds up to a multiple of 256 and then caps: at hq2x 1, 100 gives 256, and 300 gives
        // 512 with FLAG_ALLOW_512 but 256 without it.
        realWidth = std::min((w + 255) / 256 * 256, limit);
        realHeight = std::min((h + 255) / 256 * 256, limit);
    }
    if (!bDefer) {
        dxTexture = graphics().device().createTexture(realWidth, realHeight);
        // releaseTexture() subtracts the same product, so the real size must not change while the
        // texture is resident.
        residentTextureBytes += int64_t(realWidth) * realHeight * 4;
    }
    // Any earlier halving is forgotten here; reloadImage() has to scale width and height up again
    // for the same image.
    scaleFactor = 1;
    width = realWidth / hq2x;
    height = realHeight / hq2x;
}

// The rectangle is in source pixels. width already contains scaleFactor, so a halved image needs
// no special case. Nothing is clamped: a rectangle beyond the texture gives coordinates outside 0
// to 1.
Texture::UVRect Texture::getUVRect(const Rect& rect) const
{
    const float w = float(width * OXA_MEDIA->hq2x);
    const float h = float(height * OXA_MEDIA->hq2x);
    return {float(rect.left) / w, float(rect.top) / h, float(rect.right) / w, float(rect.bottom) / h};
}

void Texture::bind()
{
    makeResident();
    VertexBatch& batch = VertexBatch::instance();
    batch.state.texture = dxTexture;
    if (bPacked) {
        const PagePlacement& p = pagePlacement;
        batch.setTexturePlacement(p.uScale, p.vScale, p.uOffset, p.vOffset);
    } else {
        // The batch is shared by all textures, so a placement left by a packed one would shift
        // this one.
        batch.clearTexturePlacement();
    }
    if (lastUsedFrame < OXA_MEDIA->frameNumber) {
        ++OXA_MEDIA->frameStatistics.texturesUsed;
        OXA_MEDIA->frameStatistics.texturePixelsUsed += realWidth * realHeight;
        lastUsedFrame = OXA_MEDIA->frameNumber;
    }
}

void Texture::copyImageData(const PixelImage& source, const Rect* sourceRect, const Point* destPoint)
{
    // reloadImage() arrives here with dxTexture already set, so this returns at once and does not
    // recurse.
    makeResident();
    const Rect rect = sourceRect ? *sourceRect : Rect{0, 0, source.height, source.width};
    // A part is addressed in texels one to one, which would miss its place on a halved texture;
    // reloadImage() passes a whole image that is already halved.
    if (sourceRect)
        OXA_ASSERT(scaleFactor == 1);
    const Point dest = destPoint ? *destPoint : Point{rect.left, rect.top};
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    OXA_ASSERT(dest.x + rect.width() <= realWidth && dest.y + rect.height() <= realHeight);
    OXA_ASSERT(rect.left >= 0 && rect.top >= 0 && rect.right <= source.width && rect.bottom <= source.height);
    OXA_ASSERT(dxTexture != 0);
    // Draws collected before the upload show the old texels.
    flushDrawing();
    // Full rows lie one after another in the source and can be uploaded in place; a narrower
    // rectangle is gathered first, as the device call takes no row stride.
    if (rect.left == 0 && rect.width() == source.width) {
        updateDevice(dest.x, dest.y, rect.width(), rect.height(),
                     &source.pixels[size_t(rect.top) * size_t(source.width)]);
        return;
    }
    std::vector<uint32_t> block;
    block.reserve(size_t(rect.width()) * size_t(rect.height()));
    for (int y = rect.top; y < rect.bottom; ++y) {
        const uint32_t* row = &source.pixels[size_t(y) * size_t(source.width)];
        block.insert(block.end(), row + rect.left, row + rect.right);
    }
    updateDevice(dest.x, dest.y, rect.width(), rect.height(), block.data());
}

void Texture::updateDevice(int x, int y, int w, int h, const uint32_t* pixels)
{
    // The atlas rectangle starts with its border, so the image's texel (0, 0) lands on (1, 1).
    if (bPacked)
        TextureAtlas::instance().upload(*atlasSlot, x + 1, y + 1, w, h, pixels);
    else
        graphics().device().updateTexture(dxTexture, x, y, w, h, pixels);
}

MemoryImageFile* Texture::getSavedSourceData()
{
    OXA_ASSERT(pSavedSourceData != nullptr);
    const DiskOverride guard(bDiskOverride);
    pSavedSourceData->unpurge();
    return pSavedSourceData.get();
}

void Texture::makeResident()
{
    if (dxTexture)
        return;
    if (bPacked) {
        makePackedResident();
        return;
    }
    // A tile is rebuilt with the whole image it was cut from.
    Texture* texture = this;
    // Each step skips the tiles holder between a tile and its texture. Without such a grandparent
    // the loop leaves the texture itself.
    while (texture->parent && texture->parent->parent &&
           texture->parent->parent->getClass()->isKindOf(Texture::classRecord)) {
        texture = static_cast<Texture*>(texture->parent->parent);
        if (texture->dxTexture)
            break;
    }
    // Every tile without a device texture gets one, then the whole image is uploaded to the tiles,
    // including those still resident.
    texture->recreate();
    texture->reloadImage();
}

void Texture::makePackedResident()
{
    TextureAtlas& atlas = TextureAtlas::instance();
    if (!atlasSlot) {
        atlasSlot = atlas.place(packedWidth + 2, packedHeight + 2);
        // The skins' coordinates run over the whole texture, as getUVRect
        // gives them.
        const float page = float(TextureAtlas::PAGE_SIZE);
        const float hq2x = float(OXA_MEDIA->hq2x);
        // A skin's u is left / (width * hq2x); times uScale that is left / page, and the offset
        // adds the slot's corner and the border texel.
        pagePlacement = {float(width) * hq2x / page, float(height) * hq2x / page, float(atlasSlot->x + 1) / page,
                         float(atlasSlot->y + 1) / page};
    }
    // Each call raises the page's resident count, so it may run only while dxTexture is 0, as
    // makeResident() ensures.
    dxTexture = atlas.makeResident(*atlasSlot);
    reloadImage();
}

void Texture::uploadPacked(const PixelImage* image)
{
    const size_t stride = size_t(packedWidth) + 2;
    // Starts out as zeros, border included, so whatever the image does not cover is blank, as is
    // all of it for null.
    std::vector<uint32_t> block(stride * (size_t(packedHeight) + 2), 0);
    if (image) {
        // The file decoded now may differ in size from the description; the copy keeps to the
        // reserved rectangle.
        const int w = std::min(image->width, packedWidth);
        const int h = std::min(image->height, packedHeight);
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = &image->pixels[size_t(y) * size_t(image->width)];
            std::copy(row, row + w, &block[(size_t(y) + 1) * stride + 1]);
        }
    }
    // Beyond a smaller image the texture held blank texels; an image as
    // large as the texture shows its edge there, never its neighbours.
    if (packedWidth >= realWidth) {
        // An image 256 wide on a 256 texture gets its edge columns repeated; one 100 wide keeps
        // its blank border.
        for (size_t y = 1; y <= size_t(packedHeight); ++y) {
            block[y * stride] = block[y * stride + 1];
            block[y * stride + stride - 1] = block[y * stride + stride - 2];
        }
    }
    if (packedHeight >= realHeight) {
        // Runs after the columns, so the copied rows carry the side borders along into the
        // corners.
        std::copy_n(&block[stride], stride, block.begin());
        std::copy_n(&block[size_t(packedHeight) * stride], stride, &block[(size_t(packedHeight) + 1) * stride]);
    }
    // No draw collected so far shows this rectangle, so they can go on
    // collecting: a picture read at its first use mid-frame does not split
    // the batch.
    TextureAtlas::instance().upload(*atlasSlot, 0, 0, packedWidth + 2, packedHeight + 2, block.data());
}

void Texture::leaveAtlas()
{
    if (!bPacked)
        return;
    // The picture wants marking as tiled where it is loaded.
    oxaLog(u"Texture::leaveAtlas", u"'%s' is drawn wrapped; it leaves the texture atlas.", fileName);
    // bPacked and the slot must still be set here: they lead to evict(), while the other path
    // would destroy the page under the textures sharing it.
    releaseTexture();
    // A picture whose first draw is the wrapped one never had its place.
    if (atlasSlot)
        TextureAtlas::instance().remove(*atlasSlot);
    atlasSlot.reset();
    // From now on makeResident() creates a texture of its own. Until the next bind() there is no
    // handle to draw with.
    bPacked = false;
}

void Texture::recreate()
{
    if (dxTexture)
        return;
    if (!tiles->firstChild)
        createEmptyTexture(requestedWidth, requestedHeight, flags, false);
    for (BasicLink* child = tiles->firstChild; child; child = child->next)
        static_cast<Texture*>(child)->recreate();
}

std::unique_ptr<MemoryImageFile> Texture::loadImage() const
{
    const DiskOverride guard(bDiskOverride);
    return std::make_unique<MemoryImageFile>(0, fileName);
}

void Texture::reloadImage()
{
    if (fileName.empty() && !pSavedSourceData)
        return;
    std::unique_ptr<MemoryImageFile> loaded;
    if (!fileName.empty()) {
        loaded = loadImage();
        if (!loaded->hasPixels()) {
            // The rectangle may hold an earlier texture's texels.
            if (bPacked)
                uploadPacked(nullptr);
            return;
        }
        if (graphics().backBufferBits <= 16 && !(flags & FLAG_NO_DITHER)) {
            if (OXA_MEDIA->ditherDepth == 15)
                loaded->ditherDiffusion15bpp();
            else if (OXA_MEDIA->ditherDepth == 12)
                loaded->ditherDiffusion12bpp();
        }
    }
    PixelImage& image = loaded ? *loaded : *getSavedSourceData();
    if (bPacked) {
        uploadPacked(&image);
        return;
    }
    const Point origin{0, 0};
    if (image.width <= realWidth && image.height <= realHeight) {
        copyImageData(image, nullptr, &origin);
    } else if (flags & FLAG_HALVE) {
        // Repeats the constructor's halving, since recreate() reset the factor; the same image
        // size brings back the width and height the skins were laid out with.
        while (realWidth < image.width || realHeight < image.height) {
            image.halveSize();
            scaleFactor *= 2;
        }
        width *= scaleFactor;
        height *= scaleFactor;
        copyImageData(image, nullptr, &origin);
    } else {
        const TileGrid grid = tileGrid(image.width, image.height);
        BasicLink* next = tiles->firstChild;
        // The walk must match the order in which cutIntoTiles() made the tiles, row by row and
        // with the same grid, or pixels land in the wrong tile. Running out of tiles ends the
        // copying.
        for (int y = 0; y < image.height; y += grid.stepY)
            for (int x = 0; x < image.width && next; x += grid.stepX, next = next->next)
                copyTile(*static_cast<Texture*>(next), image, x, y, grid);
    }
}

void Texture::copyTile(Texture& tile, const PixelImage& image, int x, int y, const TileGrid& grid)
{
    // An image 600 wide over 256 tiles has a step of 254 at hq2x 1. The tile at 254 takes columns
    // 253 to 508, 256 in all, with one column of each neighbour. The tile at 0 would start at -1.
    Rect rect{x - grid.borderX, y - grid.borderY, std::min(y + grid.stepY, image.height) + grid.borderY,
              std::min(x + grid.stepX, image.width) + grid.borderX};
    Point dest{0, 0};
    // Noted before the rectangle is clamped, since afterwards the overhang can no longer be told.
    const bool bCutLeft = rect.left < 0;
    const bool bCutTop = rect.top < 0;
    const bool bCutRight = rect.right > image.width;
    const bool bCutBottom = rect.bottom > image.height;
    if (bCutLeft) {
        rect.left = 0;
        dest.x = 1;
    }
    if (bCutTop) {
        rect.top = 0;
        dest.y = 1;
    }
    rect.right = std::min(rect.right, image.width);
    rect.bottom = std::min(rect.bottom, image.height);
    tile.copyImageData(image, &rect, &dest);

    // A border of repeated edge pixels where the image ends, so that
    // filtering shows no seams.
    const int w = rect.width();
    const int h = rect.height();
    if (bCutLeft) {
        const Rect column{rect.left, rect.top, rect.bottom, rect.left + 1};
        const Point at{dest.x - 1, dest.y};
        tile.copyImageData(image, &column, &at);
    }
    if (bCutTop) {
        const Rect row{rect.left, rect.top, rect.top + 1, rect.right};
        const Point at{dest.x, dest.y - 1};
        tile.copyImageData(image, &row, &at);
    }
    if (bCutRight) {
        // In the same example the tile at 508 holds image columns 507 to 599 in its columns 0 to
        // 92, so column 599 is repeated in column 93.
        const Rect column{rect.right - 1, rect.top, rect.bottom, rect.right};
        const Point at{dest.x + w, dest.y};
        tile.copyImageData(image, &column, &at);
    }
    if (bCutBottom) {
        const Rect row{rect.left, rect.bottom - 1, rect.bottom, rect.right};
        const Point at{dest.x, dest.y + h};
        tile.copyImageData(image, &row, &at);
    }
}

void Texture::releaseTexture()
{
    if (!dxTexture)
        return;
    // Draws still in the batch refer to this handle and must go out before it is given up.
    flushDrawing();
    if (bPacked) {
        // The atlas destroys the page when its last resident texture leaves, and adjusts the byte
        // count itself.
        TextureAtlas::instance().evict(*atlasSlot);
        dxTexture = 0;
        return;
    }
    residentTextureBytes -= int64_t(realWidth) * realHeight * 4;
    if (OXA_MEDIA && OXA_MEDIA->pOxaGraphics)
        graphics().device().destroyTexture(dxTexture);
    dxTexture = 0;
}

void Texture::onOXAmodeChange(int oldMode, int newMode)
{
    if (oldMode == 2 && newMode == 1)
        releaseTexture();
}

void Texture::purgeUnused()
{
    // The page stays for the textures that share it: letting one go would
    // free nothing.
    if (bPacked)
        return;
    // In frame 10 a texture last bound in frame 9 stays and one last bound in frame 8 goes.
    if (lastUsedFrame < OXA_MEDIA->frameNumber - 1 && dxTexture)
        releaseTexture();
}

Texture::TileGrid Texture::tileGrid(int imageWidth, int imageHeight) const
{
    TileGrid grid{realWidth, realHeight, 0, 0};
    if (imageWidth > realWidth) {
        // The step gives up one source pixel per side, hq2x texels each, to make room for the
        // border. An image of 600 x 200 on 256 tiles at hq2x 1 steps by 254 and 256, with borders
        // 1 and 0.
        grid.stepX -= 2 * OXA_MEDIA->hq2x;
        grid.borderX = 1;
    }
    if (imageHeight > realHeight) {
        grid.stepY -= 2 * OXA_MEDIA->hq2x;
        grid.borderY = 1;
    }
    return grid;
}

void Texture::cutIntoTiles(const SkinDescription& d)
{
    // The regions and origins come from quads laid out on this texture.
    createSkins(d);
    std::vector<Skin*> temporary;
    temporary.swap(skins);

    const TileGrid grid = tileGrid(d.imageWidth, d.imageHeight);
    std::vector<Texture*> tileList;
    for (int y = 0; y < d.imageHeight; y += grid.stepY) {
        for (int x = 0; x < d.imageWidth; x += grid.stepX) {
            Texture* tile = new Texture(realWidth, realHeight, 0);
            tiles->addChild(tile);
            tile->name = formatString(u"%s@(%d,%d)", fileName, x, y);
            tile->bHasAlpha = bHasAlpha;
            tileList.push_back(tile);
        }
    }
    // Same count as the inner loop above: width 600 and step 254 give 599 / 254 + 1 = 3, for x =
    // 0, 254 and 508.
    const int perRow = (d.imageWidth - 1) / grid.stepX + 1;
    const auto clampTo = [](int value, int limit) { return std::clamp(value, 0, limit); };
    for (Skin* skin : temporary) {
        const Quad& source = *static_cast<Quad*>(skin);
        const Rect& r = source.region;
        const int c0 = r.left / grid.stepX;
        const int r0 = r.top / grid.stepY;
        // right is exclusive, hence the - 1: with a step of 254 a region ending at 254 needs only
        // column 0. One from 200 to 300 spans columns 0 and 1.
        const int columns = (r.right - 1) / grid.stepX - c0 + 1;
        const int rows = (r.bottom - 1) / grid.stepY - r0 + 1;
        TiledSkin* tiled = new TiledSkin(columns, rows);
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                Texture* tile = tileList[size_t((r0 + j) * perRow + c0 + i)];
                const int x = (c0 + i) * grid.stepX;
                const int y = (r0 + j) * grid.stepY;
                Quad* quad = new Quad;
                quad->pTexture = tile;
                // For the region from 200 to 300, tile 0 gets 201 to 255 and tile 1 gets 1 to 47,
                // border added: 54 + 46 = 100 pixels. The clamp cuts each piece to its tile.
                quad->setRegion(clampTo(r.left - x, grid.stepX) + grid.borderX,
                                clampTo(r.top - y, grid.stepY) + grid.borderY,
                                clampTo(r.bottom - y, grid.stepY) + grid.borderY,
                                clampTo(r.right - x, grid.stepX) + grid.borderX);
                tile->skins.push_back(quad);
                tiled->quads[size_t(j * columns + i)] = quad;
            }
        }
        tiled->layout();
        tiled->origin = source.origin;
        skins.push_back(tiled);
        delete skin;
    }
}

void Texture::createSkins(const SkinDescription& d)
{
    const float hq2x = float(OXA_MEDIA->hq2x);
    for (const SkinRegion& region : d.skins) {
        Quad* quad = new Quad;
        quad->pTexture = this;
        // A picture of odd size is moved half a source pixel so that its
        // pixels fall on whole screen pixels.
        if (region.width % 2 != 0)
            quad->origin.x -= 0.5f / hq2x;
        // With hq2x 2 an odd width moves the origin by -0.25 and an odd height by +0.25.
        if (region.height % 2 != 0)
            quad->origin.y += 0.5f / hq2x;
        quad->origin.x -= float(region.originAdjustX) / hq2x;
        quad->origin.y += float(region.originAdjustY) / hq2x;
        quad->setRegion(region.left, region.top, region.top + region.height, region.left + region.width);
        skins.push_back(quad);
    }
}

SkinDescription Texture::readSkinDescription()
{
    constexpr auto function = u"Texture::readSkinDescription";
    FileManager& f = files();
    // An archive can hold a prepared description, which saves reading the image header. If it is
    // absent or unusable, the header below serves instead.
    if (f.bUseWad && !f.bDiskOverride) {
        MemoryBuffer bytes;
        if (f.readAll(fileName + u".preload", bytes)) {
            const auto d = SkinDescription::decodePreload(std::span<const uint8_t>(bytes.data(), bytes.size()));
            if (d && isUsable(*d))
                return *d;
        }
        oxaLog(function, u"The skin description of '%s' is damaged; using the whole image.", fileName);
    }

    const MemoryImageFile header(MemoryImageFile::FLAG_HEADER_ONLY, fileName);
    SkinDescription d = wholeImage(header.width, header.height, header.bHasAlpha);
    // Tiles are made for this size before the pixels are read.
    if (!isUsable(d)) {
        oxaLog(function, u"'%s' gives no usable image size; the texture stays blank.", fileName);
        return wholeImage(1, 1, true);
    }
    const std::u16string iniName = fileName + u".ini";
    if (f.fileExists(iniName)) {
        // The .ini is read with the override on whatever the setting was; the guard ends with the
        // block, before bDiskOverride is tested again below.
        const DiskOverride guard(true);
        MemoryIniFile ini(f, iniName);
        const int count = ini.countSections();
        d.skins.clear();
        for (int i = 0; i < count; ++i) {
            const std::u16string section = formatString(u"Skin %d", i);
            SkinRegion region{ini.getInt(section, u"left"), ini.getInt(section, u"top"), ini.getInt(section, u"width"),
                              ini.getInt(section, u"height"), 0, 0};
            if (ini.hasKey(section, u"origin_adjust_x"))
                region.originAdjustX = ini.getInt(section, u"origin_adjust_x");
            if (ini.hasKey(section, u"origin_adjust_y"))
                region.originAdjustY = ini.getInt(section, u"origin_adjust_y");
            d.skins.push_back(region);
        }
        // One bad region discards them all, which keeps the tile indices in cutIntoTiles() in
        // range.
        if (!isUsable(d)) {
            oxaLog(function, u"'%s' has a skin outside the image; using the whole image.", iniName);
            d = wholeImage(header.width, header.height, header.bHasAlpha);
        }
    }
    if (f.bCreateWad && !f.bDiskOverride) {
        // The archive being built records the description as it is read back.
        const std::u16string preloadName = fileName + u".preload";
        // By now the description has passed isUsable() or been replaced by the whole image, so no
        // bad region is written.
        const std::vector<uint8_t> preload = d.encodePreload();
        FileStream(preloadName, FileStream::MODE_WRITE).write(preload.data(), preload.size());
        MemoryBuffer recorded;
        f.readAll(preloadName, recorded);
    }
    return d;
}

#pragma once

#include "engine/media/MemoryImageFile.h"
#include "engine/media/RenderDevice.h"
#include "engine/media/SkinDescription.h"
#include "engine/media/TextureAtlas.h"
#include "engine/object/OxaBase.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Skin;

// An image file on the device with its skins: the regions of its skin
// description, each a quad (or, for an image larger than one texture, a
// tiled skin over tile textures). The device texture is made on first use,
// dropped when the device is lost or the texture goes unused, and rebuilt
// from the file when it is next needed; skins and UV rectangles never change
// with it.
//
// With FLAG_PACK an image file that fits an atlas page whole (neither cut
// into tiles nor halved) is drawn from a rectangle of a shared page instead
// of a device texture of its own, bordered by one texel on each side: the
// texels its own texture showed there, blank where the texture was larger
// than the image and the image's edge where it was not. The skins keep their
// coordinates on the texture; a draw moves them onto the page. A draw whose
// texture coordinates leave the image (a wrapped, tiled or scrolled
// picture) takes the texture out of the atlas for good.
//
// With bSimulate256x256TextureHW a device texture is at most 256 (with
// FLAG_ALLOW_512, 512) texels per side times hq2x, and a larger image is cut
// into tiles or halved: the layout of the skins depends on it.
class Texture : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    static constexpr int FLAG_FORCE_ALPHA = 1;
    static constexpr int FLAG_HALVE = 2;
    static constexpr int FLAG_ALLOW_512 = 4;
    static constexpr int FLAG_KEEP_SOURCE = 8;
    static constexpr int FLAG_NO_DITHER = 0x10;
    // May share a page of the texture atlas.
    static constexpr int FLAG_PACK = 0x20;

    // A texture of an image file and its skin description.
    Texture(int flags, const std::u16string& fileName);
    // An empty texture with one quad covering the requested size.
    Texture(int width, int height, int flags);
    ~Texture() override;

    void onOXAmodeChange(int oldMode, int newMode) override;
    // Lets the device texture go when it was not bound in this or the
    // previous frame; a packed texture keeps its place on the page.
    void purgeUnused() override;

    struct UVRect {
        float u0, v0, u1, v1;
    };
    UVRect getUVRect(const Rect& rect) const;

    // Makes the texture resident and the one the next draw uses.
    void bind();
    // Whether it is drawn from an atlas page.
    bool isPacked() const { return bPacked; }
    // The coordinates a packed texture's page shows as the texture would:
    // its image and half its border.
    const UVRect& packedImageUV() const { return packedUV; }
    // From now on the texture has a device texture of its own.
    void leaveAtlas();
    // Copies a rectangle of the image (null: all of it) to a point of the
    // texture (null: the rectangle's own top left).
    void copyImageData(const PixelImage& source, const Rect* sourceRect, const Point* destPoint);
    // The kept source image, its pixels made present.
    MemoryImageFile* getSavedSourceData();

    void createEmptyTexture(int w, int h, int flags, bool bDefer);
    void makeResident();
    void recreate();
    void reloadImage();
    void releaseTexture();
    SkinDescription readSkinDescription();
    void createSkins(const SkinDescription& description);

    TextureHandle getHandle() const { return dxTexture; }

    // Bytes of every resident device texture.
    static int64_t residentTextureBytes;

    int width = 0;
    int height = 0;
    int requestedWidth = 0;
    int requestedHeight = 0;
    std::vector<Skin*> skins;
    bool bHasAlpha = true;
    // Holds the tile textures of a tiled image as its children.
    OxaBase* tiles = nullptr;
    std::u16string name;
    int lastUsedFrame = 0;
    int realWidth = 0;
    int realHeight = 0;
    int scaleFactor = 1;
    std::unique_ptr<MemoryImageFile> pSavedSourceData;
    std::u16string fileName;
    int flags = 0;
    bool bDiskOverride = false;

private:
    struct TileGrid {
        int stepX, stepY;    // source pixels per tile
        int borderX, borderY;  // 1 on an axis the image is cut along
    };
    TileGrid tileGrid(int imageWidth, int imageHeight) const;
    void cutIntoTiles(const SkinDescription& description);
    void copyTile(Texture& tile, const PixelImage& image, int x, int y, const TileGrid& grid);
    // The image file decoded, read from where the texture was made; without
    // pixels when the file is not a usable image.
    std::unique_ptr<MemoryImageFile> loadImage() const;
    Texture* tile(int index) const;
    void makePackedResident();
    // The image with its border onto the atlas rectangle.
    // Null: a blank rectangle.
    void uploadPacked(const PixelImage* image);
    // Pixels to a point of the device texture or the atlas rectangle.
    void updateDevice(int x, int y, int width, int height, const uint32_t* pixels);

    TextureHandle dxTexture = 0;
    bool bPacked = false;
    // The image's size, which the rectangle holds with its border.
    int packedWidth = 0;
    int packedHeight = 0;
    std::optional<TextureAtlas::Slot> atlasSlot;
    // Where the texture's coordinates land on the page.
    struct PagePlacement {
        float uScale, vScale, uOffset, vOffset;
    };
    PagePlacement pagePlacement{1, 1, 0, 0};
    UVRect packedUV{0, 0, 1, 1};
};

/*
 * Checks how an image file becomes a texture: the skins it gets with or without an .ini beside it,
 * the tiling or halving of images wider than 256 texels, and the device texture that comes and
 * goes with use and device loss. Each test writes its input to the test user folder, builds a
 * Texture, then reads its fields or the call strings kept by the recorder. With delayed loading
 * the handle stays 0 until bind(), so tests that look at uploads either bind first or switch the
 * delay off. Input that ends the program is tried in death tests.
 */
#include "engine/base/StringUtil.h"
#include "engine/media/DrawingFixture.h"
#include "engine/media/JpegHeaders.h"
#include "engine/media/Quad.h"
#include "engine/media/Texture.h"
#include "engine/media/TiledSkin.h"
#include "support/TestFiles.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace {

class TextureTest : public DrawingFixture {
protected:
    // A TGA of the given size in the test's folder; pixel (x, y) is x + 1000 y
    // in its colour bits, opaque.
    std::u16string image(const char* name, int width, int height)
    {
        // Pixel values stay distinct while the width is at most 1000 and the sum fits in 24 bits;
        // the largest here, 299 + 1000 * 99 = 99299, does.
        MemoryImageFile picture(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.pixel(x, y) = 0xFF000000u | uint32_t(x + 1000 * y);
        const std::u16string path = utf8ToWide(testUserFolder() + name);
        picture.saveTGA(path);
        return path;
    }

    static void writeText(const std::u16string& path, const char* text)
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // Texture reads it. Binary mode keeps the \r\n endings as written.
        std::ofstream(wideToUtf8(path), std::ios::binary) << text;
    }

    static std::u16string writeBytes(const char* name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = testUserFolder() + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return utf8ToWide(path);
    }

    // The cast is unchecked, so the skin must be a Quad; the skin of a tiled image is a TiledSkin
    // and must not come here.
    static Rect regionOf(const Skin* skin) { return static_cast<const Quad*>(skin)->region; }

    int callsStartingWith(const std::string& prefix) const
    {
        // rfind with position 0 can match only at the start of the call, which makes it a prefix
        // test.
        return int(std::count_if(recorder->calls.begin(), recorder->calls.end(),
                                 [&prefix](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }
};

// The bottom comes before the right edge: a skin at left 40, top 10, 32 wide and 21 high is
// IsRect(40, 10, 31, 72).
MATCHER_P4(IsRect, left, top, bottom, right, "")
{
    return arg.left == left && arg.top == top && arg.bottom == bottom && arg.right == right;
}

TEST_F(TextureTest, ImageWithoutIniHasOneSkinCoveringIt)
{
    Texture texture(0, image("plain.tga", 40, 30));
    ASSERT_EQ(texture.skins.size(), 1u);
    EXPECT_THAT(regionOf(texture.skins[0]), IsRect(0, 0, 30, 40));
    EXPECT_EQ(texture.skins[0]->origin, Vec3(0, 0, 0));
    EXPECT_EQ(texture.skins[0]->width, 40);
    EXPECT_EQ(texture.realWidth, 256);
    EXPECT_TRUE(texture.bHasAlpha);
}

TEST_F(TextureTest, IniSkinsWithOddSizesAreMovedHalfAPixel)
{
    const std::u16string file = image("sheet.tga", 100, 50);
    writeText(file + u".ini",
              "[Skin 0]\r\nleft=0\r\ntop=0\r\nwidth=33\r\nheight=20\r\n"
              "[Skin 1]\r\nleft=40\r\ntop=10\r\nwidth=32\r\nheight=21\r\norigin_adjust_x=3\r\norigin_adjust_y=4\r\n");
    Texture texture(0, file);
    ASSERT_EQ(texture.skins.size(), 2u);
    // The odd width 33 shifts x by half a pixel; the even height 20 leaves y alone.
    EXPECT_EQ(texture.skins[0]->origin, Vec3(-0.5f, 0, 0));
    EXPECT_THAT(regionOf(texture.skins[1]), IsRect(40, 10, 31, 72));
    // x is the adjustment 3 negated, with nothing added for the even width; y is 4 plus 0.5 for
    // the odd height 21.
    EXPECT_EQ(texture.skins[1]->origin, Vec3(-3, 4.5f, 0));
}

TEST_F(TextureTest, IniWithAGapInItsSkinsIsFatal)
{
    const std::u16string file = image("gap.tga", 64, 64);
    writeText(file + u".ini", "[Skin 0]\r\nleft=0\r\ntop=0\r\nwidth=8\r\nheight=8\r\n"
                              "[Skin 2]\r\nleft=8\r\ntop=0\r\nwidth=8\r\nheight=8\r\n");
    EXPECT_EXIT(Texture(0, file), ::testing::ExitedWithCode(255), "Key 'left' could not be found in section 'Skin 1'");
}

TEST_F(TextureTest, WideImageIsCutIntoTilesWithBorders)
{
    // Without the delay the tiles upload during construction, so their calls are recorded with no
    // bind().
    oxa.bEnableDelayedLoad = false;
    Texture texture(0, image("wide.tga", 300, 100));
    EXPECT_EQ(texture.realWidth, 256);
    EXPECT_EQ(texture.realHeight, 256);
    ASSERT_EQ(texture.tiles->countChildren(), 2);
    ASSERT_EQ(texture.skins.size(), 1u);
    const TiledSkin& tiled = *static_cast<TiledSkin*>(texture.skins[0]);
    ASSERT_EQ(tiled.count, 2);
    // The regions leave out the border texels and join without overlap: texels 1 to 254 show
    // columns 0 to 253, and texels 1 to 46 of the second tile show columns 254 to 299, 300 in all.
    EXPECT_THAT(tiled.quads[0]->region, IsRect(1, 0, 100, 255));
    EXPECT_THAT(tiled.quads[1]->region, IsRect(1, 0, 100, 47));
    EXPECT_EQ(tiled.width, 300);
    EXPECT_EQ(tiled.height, 100);

    const Texture& first = *static_cast<Texture*>(texture.tiles->firstChild);
    const Texture& second = *static_cast<Texture*>(texture.tiles->lastChild);
    // image() is called here for its path, but it also overwrites wide.tga with a 1x1 picture, so
    // this has to follow the loading of the tiles.
    EXPECT_EQ(first.name, image("wide.tga", 1, 1) + u"@(0,0)");
    EXPECT_EQ(second.name, image("wide.tga", 1, 1) + u"@(254,0)");
    // Each tile got its part of the image with a border of neighbouring or
    // repeated edge pixels: columns 0-254 at texel 1 plus column 0 again at
    // texel 0; columns 253-299 at texel 0 plus column 299 again after them.
    const std::string a = std::to_string(first.getHandle());
    const std::string b = std::to_string(second.getHandle());
    EXPECT_THAT(recorder->calls, ::testing::IsSupersetOf({"updateTexture " + a + " 1,0 255x100",
                                                          "updateTexture " + a + " 0,0 1x100",
                                                          "updateTexture " + b + " 0,0 47x100",
                                                          "updateTexture " + b + " 47,0 1x100"}));
    // Only the tiles hold device textures; the texture they were cut from has none.
    EXPECT_EQ(texture.getHandle(), 0u);
}

TEST_F(TextureTest, HalvingFlagShrinksTheImageButKeepsItsSize)
{
    oxa.bEnableDelayedLoad = false;
    Texture texture(Texture::FLAG_HALVE, image("halved.tga", 300, 100));
    EXPECT_EQ(texture.scaleFactor, 2);
    // Sizes are kept in unhalved pixels: the 256 texel texture counts as 512, so u1 = 300 / 512 is
    // the same point as 150 / 256 of the stored image.
    EXPECT_EQ(texture.width, 512);
    ASSERT_EQ(texture.skins.size(), 1u);
    const Quad& quad = *static_cast<Quad*>(texture.skins[0]);
    EXPECT_FLOAT_EQ(quad.u1, 300.0f / 512);
    EXPECT_FLOAT_EQ(quad.v1, 100.0f / 512);
    EXPECT_FLOAT_EQ(quad.width, 300);
    EXPECT_FLOAT_EQ(quad.height, 100);
    EXPECT_THAT(recorder->calls, ::testing::Contains("updateTexture " + std::to_string(texture.getHandle()) +
                                                     " 0,0 150x50"));
}

TEST_F(TextureTest, WithoutTheSimulationTheTextureTakesTheImageSize)
{
    graphics->bSimulate256x256TextureHW = false;
    Texture texture(0, image("exact.tga", 300, 100));
    EXPECT_EQ(texture.realWidth, 300);
    EXPECT_EQ(texture.realHeight, 100);
    EXPECT_EQ(texture.tiles->countChildren(), 0);
    EXPECT_FLOAT_EQ(static_cast<Quad*>(texture.skins[0])->u1, 1.0f);
}

TEST_F(TextureTest, UnusedTexturesLetGoAndComeBackOnTheNextBind)
{
    Texture texture(0, image("purged.tga", 16, 16));
    EXPECT_EQ(texture.getHandle(), 0u);
    texture.bind();
    const TextureHandle first = texture.getHandle();
    EXPECT_NE(first, 0u);

    // One frame after the bind a purge keeps the texture; after a second frame with no bind
    // between, it lets go.
    nextFrame(0.02);
    texture.purgeUnused();
    EXPECT_EQ(texture.getHandle(), first);
    nextFrame(0.02);
    texture.purgeUnused();
    EXPECT_EQ(texture.getHandle(), 0u);
    EXPECT_EQ(Texture::residentTextureBytes, 0);

    texture.bind();
    EXPECT_NE(texture.getHandle(), 0u);
    EXPECT_EQ(callsStartingWith("updateTexture"), 2);
    // The whole 256x256 texture is counted at 4 bytes a pixel, not the 16x16 image in it.
    EXPECT_EQ(Texture::residentTextureBytes, 256 * 256 * 4);
}

TEST_F(TextureTest, OnlyTheDeviceLossReleasesTheTexture)
{
    Texture texture(0, image("lost.tga", 16, 16));
    texture.bind();
    // These changes must come before the one from 2 to 1, as nothing binds the texture again
    // afterwards.
    for (const auto& [from, to] : {std::pair{3, 2}, {1, 2}, {2, 3}})
        texture.onOXAmodeChange(from, to);
    EXPECT_NE(texture.getHandle(), 0u);
    texture.onOXAmodeChange(2, 1);
    EXPECT_EQ(texture.getHandle(), 0u);
}

// The pictures are the program's own data: one that does not decode ends
// the program, one whose size is absurd before anything is allocated for it.
TEST_F(TextureTest, AnImageThatDoesNotDecodeStopsTheProgram)
{
    const std::string unknownKind = testUserFolder() + "unknown-kind.png";
    // The content is a valid TGA, so it is the .png name that gets refused. Overwriting lets the
    // test run again in a folder that still has the copy.
    std::filesystem::copy_file(wideToUtf8(image("unknown-kind.tga", 8, 8)), unknownKind,
                               std::filesystem::copy_options::overwrite_existing);
    const std::u16string broken = utf8ToWide(testUserFolder() + "broken.tga");
    writeText(broken, "not an image");
    const struct {
        const char* what;
        std::u16string file;
        std::string message;
    } cases[] = {
        {"no image", broken, "TGA is truncated\\.\n Function: MemoryImageFile::unpurge"},
        {"unknown kind", utf8ToWide(unknownKind), "Unknown image format \\(" + unknownKind + "\\)\\."},
        {"huge claim", writeBytes("huge.jpg", jpegClaiming(60000, 60000)), "JPEG of 60000x60000 pixels is too large\\."},
    };
    for (const auto& c : cases) {
        // Construction and bind() both run inside the death test, because a delayed load reads the
        // file only at the bind.
        const auto bind = [&c] {
            Texture texture(0, c.file);
            texture.bind();
        };
        EXPECT_EXIT(bind(), ::testing::ExitedWithCode(255), c.message) << c.what;
    }
}

TEST_F(TextureTest, TheKeptImageOfAFileIsDroppedWhenTheDeviceIsLostAndReadAgain)
{
    Texture texture(Texture::FLAG_KEEP_SOURCE, image("kept.tga", 8, 8));
    EXPECT_EQ(texture.getSavedSourceData()->pixel(3, 2), 0xFF000000u | 2003);
    broadcastOXAmodeChange(2, 1);
    // The field is read directly, since getSavedSourceData() would load the pixels again and hide
    // that they were dropped.
    EXPECT_FALSE(texture.pSavedSourceData->hasPixels());
    EXPECT_EQ(texture.getSavedSourceData()->pixel(3, 2), 0xFF000000u | 2003);
}

}  // namespace

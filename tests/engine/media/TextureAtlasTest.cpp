#include "engine/base/StringUtil.h"
#include "engine/media/Context.h"
#include "engine/media/DrawingFixture.h"
#include "engine/media/Quad.h"
#include "engine/media/Renderable.h"
#include "engine/media/Texture.h"
#include "engine/media/TextureAtlas.h"
#include "support/TestFiles.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

class TextureAtlasTest : public DrawingFixture {
protected:
    std::u16string image(const std::string& name, int width, int height)
    {
        MemoryImageFile picture(width, height);
        for (uint32_t& pixel : picture.pixels)
            pixel = 0xFF336699u;
        const std::u16string path = utf8ToWide(testUserFolder() + name);
        picture.saveTGA(path);
        return path;
    }

    // The rectangles the device was given for a texture, as x, y, width,
    // height.
    std::vector<std::array<int, 4>> uploadsTo(TextureHandle handle) const
    {
        std::vector<std::array<int, 4>> found;
        const std::string format = "updateTexture " + std::to_string(handle) + " %d,%d %dx%d%n";
        for (const std::string& call : recorder->calls) {
            std::array<int, 4> r{};
            int length = 0;
            if (std::sscanf(call.c_str(), format.c_str(), &r[0], &r[1], &r[2], &r[3], &length) == 4 &&
                size_t(length) == call.size())
                found.push_back(r);
        }
        return found;
    }

    int countCalls(const std::string& call) const
    {
        return int(std::count(recorder->calls.begin(), recorder->calls.end(), call));
    }

    // Draws one sprite of each skin, in this order, in one frame.
    void drawSprites(const std::vector<Skin*>& skins)
    {
        Context screen;
        std::vector<std::unique_ptr<Renderable>> sprites;
        for (size_t i = 0; i < skins.size(); ++i) {
            auto& sprite = sprites.emplace_back(std::make_unique<Renderable>());
            sprite->pSkin = skins[i];
            sprite->position = {float(i) * 40 - 200, 0, 0};
            sprite->updateVisuals();
            screen.addChild(sprite.get());
        }
        screen.render();
        flush();
        for (auto& sprite : sprites)
            screen.removeChild(sprite.get());
    }
};

// Textures made resident one at a time, as delayed loading reads their files
// at first use, take rectangles of one page that do not overlap, each the
// image with a border of one texel; sprites of all of them alternating reach
// the device in one draw whose texture coordinates fall in their rectangles.
TEST_F(TextureAtlasTest, PicturesArrivingOneAtATimeShareAPageAndDrawInOneCall)
{
    const int sizes[][2] = {{16, 16}, {40, 30}, {8, 50}};
    std::vector<std::unique_ptr<Texture>> textures;
    for (size_t i = 0; i < std::size(sizes); ++i)
        textures.push_back(std::make_unique<Texture>(Texture::FLAG_PACK, image("p" + std::to_string(i) + ".tga",
                                                                                 sizes[i][0], sizes[i][1])));
    EXPECT_EQ(countCalls("createTexture 2048x2048"), 0) << "nothing is read before its first use";

    std::vector<std::array<int, 4>> rects;
    for (size_t i = 0; i < textures.size(); ++i) {
        ASSERT_TRUE(textures[i]->isPacked());
        textures[i]->bind();
        const auto uploads = uploadsTo(textures[0]->getHandle());
        ASSERT_EQ(uploads.size(), i + 1);
        rects.push_back(uploads.back());
        EXPECT_EQ(rects[i][2], sizes[i][0] + 2);
        EXPECT_EQ(rects[i][3], sizes[i][1] + 2);
        EXPECT_EQ(textures[i]->getHandle(), textures[0]->getHandle());
    }
    EXPECT_EQ(countCalls("createTexture 2048x2048"), 1);
    for (size_t a = 0; a < rects.size(); ++a) {
        for (size_t b = a + 1; b < rects.size(); ++b) {
            const bool bApart = rects[a][0] + rects[a][2] <= rects[b][0] || rects[b][0] + rects[b][2] <= rects[a][0] ||
                                rects[a][1] + rects[a][3] <= rects[b][1] || rects[b][1] + rects[b][3] <= rects[a][1];
            EXPECT_TRUE(bApart) << a << " and " << b << " overlap";
        }
    }

    recorder->draws.clear();
    const int drawsBefore = VertexBatch::instance().drawCalls;
    drawSprites({textures[0]->skins[0], textures[1]->skins[0], textures[2]->skins[0], textures[0]->skins[0]});
    EXPECT_EQ(VertexBatch::instance().drawCalls - drawsBefore, 1);
    ASSERT_EQ(recorder->draws.size(), 1u);
    const std::vector<RenderVertex>& vertices = recorder->draws[0].vertices;
    ASSERT_EQ(vertices.size(), 4u * 6);
    for (size_t sprite = 0; sprite < 4; ++sprite) {
        const auto& rect = rects[sprite % 3];
        for (size_t k = 0; k < 6; ++k) {
            const RenderVertex& v = vertices[sprite * 6 + k];
            EXPECT_THAT(v.u * 2048, ::testing::AllOf(::testing::Ge(float(rect[0] + 1)),
                                                     ::testing::Le(float(rect[0] + rect[2] - 1))))
                << "sprite " << sprite;
            EXPECT_THAT(v.v * 2048, ::testing::AllOf(::testing::Ge(float(rect[1] + 1)),
                                                     ::testing::Le(float(rect[1] + rect[3] - 1))))
                << "sprite " << sprite;
        }
    }
}

// Only a picture that fits a page whole, asked to share one, is packed: not
// one cut into tiles or halved, nor one without the flag.
TEST_F(TextureAtlasTest, OnlyWholePicturesThatAskForItArePacked)
{
    graphics->bSimulate256x256TextureHW = false;
    const struct {
        int flags;
        int width, height;
        bool bPacked;
    } cases[] = {
        {Texture::FLAG_PACK, 64, 32, true},
        {Texture::FLAG_PACK, 2046, 10, true},
        {0, 64, 32, false},
        {Texture::FLAG_PACK, 2047, 10, false},
    };
    for (const auto& c : cases) {
        Texture texture(c.flags, image("case.tga", c.width, c.height));
        EXPECT_EQ(texture.isPacked(), c.bPacked) << c.flags << " " << c.width << "x" << c.height;
    }
    graphics->bSimulate256x256TextureHW = true;
    Texture tiled(Texture::FLAG_PACK, image("tiled.tga", 300, 100));
    EXPECT_FALSE(tiled.isPacked());
    Texture halved(Texture::FLAG_PACK | Texture::FLAG_HALVE, image("halved.tga", 300, 100));
    EXPECT_FALSE(halved.isPacked());
}

// A draw whose texture coordinates run past the image by more than half a
// texel (into its border) cannot be shown from a page: the texture gets a
// device texture of its own before the draw, the draw keeps its coordinates,
// and the log names the picture. Here the image is 32 x 16 texels of a
// 256 x 256 texture.
TEST_F(TextureAtlasTest, ADrawPastTheImageTakesThePictureOutOfTheAtlas)
{
    const struct {
        const char* what;
        float u0, u1;
        bool bLeaves;
    } cases[] = {
        {"the whole image", 0, 32.0f / 256, false},
        {"into half its border", -0.5f / 256, 32.5f / 256, false},
        {"wrapped round to its right edge", -1.0f / 256, 32.0f / 256, true},
        {"past its image inside its texture", 0, 0.5f, true},
        {"repeated three times", 0, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Texture texture(Texture::FLAG_PACK, image("wrapped.tga", 32, 16));
        texture.bind();
        const TextureHandle page = texture.getHandle();
        Quad quad;
        quad.pTexture = &texture;
        quad.setRegion(0, 0, 16, 32);
        quad.u0 = c.u0;
        quad.u1 = c.u1;
        quad.setSize(32, 16);

        recorder->draws.clear();
        drawSprites({&quad});
        EXPECT_EQ(texture.isPacked(), !c.bLeaves);
        ASSERT_EQ(recorder->draws.size(), 1u);
        EXPECT_EQ(recorder->draws[0].texture, texture.getHandle());
        if (!c.bLeaves)
            continue;
        EXPECT_NE(texture.getHandle(), page);
        float uMax = 0;
        for (const RenderVertex& v : recorder->draws[0].vertices)
            uMax = std::max(uMax, v.u);
        EXPECT_FLOAT_EQ(uMax, c.u1);
        EXPECT_THAT(recorder->calls, ::testing::Contains("destroyTexture " + std::to_string(page)))
            << "the page held no other texture";
    }
    EXPECT_NE(readFileBytes(testUserFolder() + "Kestrov.log").find("wrapped.tga' is drawn wrapped"), std::string::npos);
}

// A picture whose very first draw wraps never had a place on a page: it
// goes straight to a texture of its own.
TEST_F(TextureAtlasTest, APictureFirstDrawnWrappedGetsItsOwnTexture)
{
    Texture texture(Texture::FLAG_PACK, image("first-wrapped.tga", 32, 16));
    ASSERT_TRUE(texture.isPacked());
    Quad quad;
    quad.pTexture = &texture;
    quad.setRegion(0, 0, 16, 32);
    quad.u0 = 0;
    quad.u1 = 3;
    quad.setSize(32, 16);
    recorder->draws.clear();
    drawSprites({&quad});
    EXPECT_FALSE(texture.isPacked());
    ASSERT_EQ(recorder->draws.size(), 1u);
    EXPECT_EQ(recorder->draws[0].texture, texture.getHandle());
}

// Unused textures keep their place on the page; losing the device lets the
// page go, and the next bind puts the image back in the same rectangle of a
// new page. The page goes when its last texture does.
TEST_F(TextureAtlasTest, ThePageOutlivesUnusedTexturesAndComesBackAfterTheDeviceIsLost)
{
    auto first = std::make_unique<Texture>(Texture::FLAG_PACK, image("first.tga", 16, 16));
    Texture second(Texture::FLAG_PACK, image("second.tga", 24, 8));
    first->bind();
    second.bind();
    const TextureHandle page = second.getHandle();
    const auto placed = uploadsTo(page).back();
    EXPECT_EQ(Texture::residentTextureBytes, int64_t(2048) * 2048 * 4);

    nextFrame(0.02);
    nextFrame(0.02);
    second.purgeUnused();
    EXPECT_EQ(second.getHandle(), page);

    first->onOXAmodeChange(2, 1);
    EXPECT_EQ(countCalls("destroyTexture " + std::to_string(page)), 0) << "the second still draws from it";
    second.onOXAmodeChange(2, 1);
    EXPECT_EQ(countCalls("destroyTexture " + std::to_string(page)), 1);
    EXPECT_EQ(Texture::residentTextureBytes, 0);

    second.bind();
    const TextureHandle again = second.getHandle();
    EXPECT_NE(again, page);
    EXPECT_EQ(uploadsTo(again).back(), placed);

    first.reset();
    EXPECT_EQ(countCalls("destroyTexture " + std::to_string(again)), 0);
}

// Rectangles go on the shelf that wastes the least height, else on a new
// shelf, else on the next page; a page whose rectangles are all given back
// starts empty.
TEST_F(TextureAtlasTest, ShelvesFillAPageBeforeTheNextOneOpens)
{
    TextureAtlas& atlas = TextureAtlas::instance();
    const TextureAtlas::Slot tall = atlas.place(1100, 1100);
    const TextureAtlas::Slot beside = atlas.place(900, 200);
    const TextureAtlas::Slot below = atlas.place(500, 900);
    const TextureAtlas::Slot nextPage = atlas.place(1100, 1100);
    EXPECT_EQ(beside.page, tall.page);
    EXPECT_EQ(beside.x, 1100);
    EXPECT_EQ(beside.y, 0);
    EXPECT_EQ(below.page, tall.page);
    EXPECT_EQ(below.x, 0);
    EXPECT_EQ(below.y, 1100);
    EXPECT_EQ(nextPage.page, tall.page + 1);

    for (const auto& slot : {tall, beside, below, nextPage})
        atlas.remove(slot);
    const TextureAtlas::Slot fresh = atlas.place(2048, 2048);
    EXPECT_EQ(fresh.page, tall.page);
    EXPECT_EQ(fresh.x, 0);
    EXPECT_EQ(fresh.y, 0);
    atlas.remove(fresh);
}

}  // namespace

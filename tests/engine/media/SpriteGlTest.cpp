#include "engine/app/Oxa.h"
#include "engine/app/ScreenFader.h"
#include "engine/base/FileManager.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/StringUtil.h"
#include "engine/media/Context.h"
#include "engine/media/GlTestDisplay.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Renderable.h"
#include "engine/media/Texture.h"
#include "engine/media/VertexBatch.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

namespace {

// Sprites drawn through the whole chain onto the OpenGL device.
class SpriteGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        auto glGraphics = GlTestDisplay::openGraphics(settings, error);
        if (!glGraphics)
            GTEST_SKIP() << error;
        oxa.pOxaGraphics = std::move(glGraphics);
        graphics = oxa.pOxaGraphics.get();
        oxa.fileManager->bDiskOverride = true;
    }

    void TearDown() override { screen.reset(); }

    static uint32_t texel(int x, int y) { return 0xFF000080u | uint32_t(x * 60 + 10) << 16 | uint32_t(y * 60 + 10) << 8; }

    std::u16string image(const char* name, int size)
    {
        MemoryImageFile picture(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                picture.pixel(x, y) = texel(x, y);
        const std::u16string path = utf8ToWide(testUserFolder() + name);
        picture.saveTGA(path);
        return path;
    }

    std::vector<uint32_t> drawFrame(Renderable& sprite, uint32_t clearColour = 0)
    {
        screen = std::make_unique<Context>();
        screen->clearColour = clearColour;
        screen->addChild(&sprite);
        graphics->beginFrame();
        screen->render();
        screen->removeChild(&sprite);
        std::vector<uint32_t> pixels(size_t(GlTestDisplay::WIDTH) * GlTestDisplay::HEIGHT);
        graphics->device().readBackBuffer(pixels.data(), GlTestDisplay::WIDTH, GlTestDisplay::HEIGHT);
        return pixels;
    }

    FakeClock clock;
    MemoryBuffer empty;
    MemoryIniFile settings{empty};
    Oxa oxa{clock};
    OxaGraphics* graphics = nullptr;
    std::unique_ptr<Context> screen;
};

// Each texel lands on exactly one whole pixel, with nothing drawn around the
// picture: at a whole position for even sizes, and half a pixel off for odd
// sizes, which the skin's origin makes up for.
TEST_F(SpriteGlTest, SpriteAtAWholePositionCoversWholePixels)
{
    struct Case {
        const char* file;
        int size;
        int left, top;  // back-buffer pixel of texel (0, 0)
    };
    // Virtual (0, 0) is back-buffer pixel (400, 240), y up.
    const Case cases[] = {{"even.tga", 4, 400 + 10 - 2, 240 - 20 - 2}, {"odd.tga", 3, 400 + 10 - 1, 240 - 20 - 1}};
    for (const Case& c : cases) {
        Texture texture(0, image(c.file, c.size));
        Renderable sprite;
        sprite.pSkin = texture.skins[0];
        sprite.position = {10, 20, 0};
        sprite.updateVisuals();
        const std::vector<uint32_t> pixels = drawFrame(sprite);
        const auto at = [&pixels](int x, int y) { return pixels[size_t(y) * GlTestDisplay::WIDTH + size_t(x)]; };
        for (int y = -1; y <= c.size; ++y) {
            for (int x = -1; x <= c.size; ++x) {
                const bool bInside = x >= 0 && y >= 0 && x < c.size && y < c.size;
                EXPECT_EQ(at(c.left + x, c.top + y), bInside ? texel(x, y) : 0xFF000000u)
                    << c.file << " texel " << x << "," << y;
            }
        }
    }
}

TEST_F(SpriteGlTest, TheFaderBlackensTheWholeScreenAtFullCoverageAndAnArmBefore)
{
    ScreenFader fader;
    fader.detailOption = 1;
    // The colour only: blending leaves its own alpha in the back buffer.
    const auto at = [](const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[size_t(y) * GlTestDisplay::WIDTH + size_t(x)] & 0xFFFFFF;
    };

    fader.fadeValue = 1;
    std::vector<uint32_t> pixels = drawFrame(fader, 0xFFFFFFFF);
    for (int y = 0; y < GlTestDisplay::HEIGHT; y += 7)
        for (int x = 0; x < GlTestDisplay::WIDTH; x += 7)
            ASSERT_EQ(at(pixels, x, y), 0u) << x << "," << y;

    // At 0.8 the arm reaches step 245; at step 100 it covers four tenths of
    // the spacing between its turns. The corners stay clear.
    fader.fadeValue = 0.8f;
    pixels = drawFrame(fader, 0xFFFFFFFF);
    const float theta = 100 * 2 * 3.14159265f / 64;
    const float mid = (fader.spiralRadii[100] + fader.spiralRadii[36]) / 2;
    // Virtual (0, 0) is back-buffer pixel (400, 240), y up.
    EXPECT_EQ(at(pixels, 400 + int(mid * std::cos(theta)), 240 - int(mid * std::sin(theta))), 0u);
    EXPECT_EQ(at(pixels, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(at(pixels, GlTestDisplay::WIDTH - 1, GlTestDisplay::HEIGHT - 1), 0xFFFFFFu);
}

// The alpha of a TGA screenshot is the coverage of what was drawn, whatever
// its colour; the colour where something was drawn half over the black
// background is divided back by that coverage. Blue is drawn last, so that
// a colour left over from the frame would hide the others from the mask.
TEST_F(SpriteGlTest, TheTgaScreenshotTakesItsAlphaFromWhatWasDrawnInAnyColour)
{
    const auto solid = [](const char* name, uint32_t argb) {
        MemoryImageFile picture(8, 8);
        for (uint32_t& p : picture.pixels)
            p = argb;
        const std::u16string path = utf8ToWide(testUserFolder() + name);
        picture.saveTGA(path);
        return path;
    };
    Texture opaque(0, solid("opaque.tga", 0xFFFFFFFF));
    Texture glass(0, solid("glass.tga", 0x80FFFFFF));
    const struct {
        Texture* texture;
        uint32_t color;
        int alpha;
        uint32_t saved;
    } cases[] = {
        {&glass, 0xFFFFFFFF, 128, 0xFFFFFF}, {&opaque, 0xFFFF0000, 255, 0xFF0000},
        {&opaque, 0xFF00FF00, 255, 0x00FF00}, {&opaque, 0xFF0000FF, 255, 0x0000FF},
    };
    constexpr int count = int(std::size(cases));
    Renderable sprites[count];
    screen = std::make_unique<Context>();
    for (int i = 0; i < count; ++i) {
        sprites[i].pSkin = cases[i].texture->skins[0];
        sprites[i].color = cases[i].color;
        sprites[i].position = {float(100 * i - 150), 0, 0};
        sprites[i].updateVisuals();
        screen->addChild(&sprites[i]);
    }
    graphics->beginFrame();
    screen->render();
    const std::string path = testUserFolder() + "screenshot.tga";
    graphics->saveScreenshot(screen.get(), utf8ToWide(path));

    const std::string file = readFileBytes(path);
    PixelImage saved;
    std::u16string error;
    ASSERT_TRUE(saved.loadTGA(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()), 0, error));
    // Virtual (0, 0) is back-buffer pixel (400, 240).
    for (int i = 0; i < count; ++i) {
        const uint32_t p = saved.pixel(400 + 100 * i - 150, 240);
        EXPECT_NEAR(int(p >> 24), cases[i].alpha, 1) << "sprite " << i;
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int((p >> shift) & 0xFF), int((cases[i].saved >> shift) & 0xFF), 3) << "sprite " << i;
    }
    EXPECT_EQ(saved.pixel(10, 10) >> 24, 0u) << "nothing drawn there";
    // The frame goes on to be shown as the mask left it: white where the red
    // sprite stood.
    EXPECT_EQ(graphics->captureBackBuffer()->pixel(400 - 50, 240) & 0xFFFFFFu, 0xFFFFFFu);
}

// Pictures sharing an atlas page look as they do on textures of their own,
// turned, scaled and between pixels under bilinear filtering, within one
// step a channel: the border of each rectangle shows what its own texture
// showed beyond the image, never the neighbouring picture. Alternating, they
// take one draw for each colour they are tinted with.
TEST_F(SpriteGlTest, PackedPicturesDrawTheSamePixelsAsTheirOwnTextures)
{
    const auto picture = [](const char* name, int width, int height, uint32_t base) {
        MemoryImageFile pixels(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.pixel(x, y) = base ^ uint32_t((x * 13 + y * 7) % 64) << 8;
        const std::u16string path = utf8ToWide(testUserFolder() + name);
        pixels.saveTGA(path);
        return path;
    };
    const std::u16string files[] = {picture("a.tga", 20, 12, 0xFF20C040u), picture("b.tga", 12, 20, 0xFFFF00FFu),
                                    picture("c.tga", 9, 9, 0x80FFFFFFu)};
    const auto drawScene = [&](int flags, int& draws) {
        std::vector<std::unique_ptr<Texture>> textures;
        for (const std::u16string& file : files)
            textures.push_back(std::make_unique<Texture>(flags | Texture::FLAG_FORCE_ALPHA, file));
        std::vector<Renderable> sprites(12);
        screen = std::make_unique<Context>();
        for (size_t i = 0; i < sprites.size(); ++i) {
            Renderable& sprite = sprites[i];
            sprite.pSkin = textures[i % textures.size()]->skins[0];
            sprite.position = {float(i % 4) * 90 - 150.37f, float(i / 4) * 80 - 80.21f, 0};
            sprite.rotation = {0, 0, 0.3f * float(i)};
            sprite.scale = {1 + 0.35f * float(i % 5), 1 + 0.2f * float(i % 3), 1};
            sprite.color = i < 6 ? 0xC0FFA060u : 0xFFFFFFFFu;
            sprite.updateVisuals();
            screen->addChild(&sprite);
        }
        graphics->beginFrame();
        const int before = VertexBatch::instance().drawCalls;
        screen->render();
        VertexBatch::instance().flush(graphics->device());
        draws = VertexBatch::instance().drawCalls - before;
        for (Renderable& sprite : sprites)
            screen->removeChild(&sprite);
        std::vector<uint32_t> pixels(size_t(GlTestDisplay::WIDTH) * GlTestDisplay::HEIGHT);
        graphics->device().readBackBuffer(pixels.data(), GlTestDisplay::WIDTH, GlTestDisplay::HEIGHT);
        return pixels;
    };
    int ownDraws = 0;
    int packedDraws = 0;
    const std::vector<uint32_t> own = drawScene(0, ownDraws);
    const std::vector<uint32_t> packed = drawScene(Texture::FLAG_PACK, packedDraws);
    EXPECT_EQ(ownDraws, 12);
    EXPECT_EQ(packedDraws, 2) << "one for each colour";
    int differing = 0;
    for (size_t i = 0; i < own.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = int((own[i] >> shift) & 0xFF);
            const int b = int((packed[i] >> shift) & 0xFF);
            if (std::abs(a - b) > 1 && ++differing <= 5)
                ADD_FAILURE() << "pixel " << i % GlTestDisplay::WIDTH << "," << i / GlTestDisplay::WIDTH << ": "
                              << std::hex << own[i] << " on its own texture, " << packed[i] << " packed";
        }
    }
    EXPECT_EQ(differing, 0);
}

// A sheet as wide as its texture: on a texture of its own the frame at its
// left edge showed the right frame's last column there under bilinear
// filtering, the texture wrapping round; on the page only its own edge.
TEST_F(SpriteGlTest, APackedFrameOnTheSheetsEdgeShowsNothingOfTheFrameAcross)
{
    MemoryImageFile sheet(256, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 256; ++x)
            sheet.pixel(x, y) = x < 128 ? 0xFFFF0000u : 0xFF0000FFu;
    const std::u16string file = utf8ToWide(testUserFolder() + "sheet.tga");
    sheet.saveTGA(file);
    std::ofstream(wideToUtf8(file) + ".ini", std::ios::binary)
        << "[Skin 0]\r\nleft=0\r\ntop=0\r\nwidth=128\r\nheight=16\r\n"
           "[Skin 1]\r\nleft=128\r\ntop=0\r\nwidth=128\r\nheight=16\r\n";
    const auto mostBlue = [&](int flags) {
        Texture texture(flags, file);
        Renderable sprite;
        sprite.pSkin = texture.skins[0];
        // The left edge falls 0.3 pixel before a pixel's centre.
        sprite.position = {0, 0.3f, 0};
        sprite.scale = {1.7f, 1.7f, 1};
        sprite.updateVisuals();
        // The frame's left half: its right edge meets the other frame
        // inside the image, on the page as on its own texture.
        const std::vector<uint32_t> pixels = drawFrame(sprite);
        int blue = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (int(i % GlTestDisplay::WIDTH) < GlTestDisplay::WIDTH / 2)
                blue = std::max(blue, int(pixels[i] & 0xFF));
        }
        return blue;
    };
    EXPECT_GT(mostBlue(0), 16) << "the wrap this guards against";
    EXPECT_EQ(mostBlue(Texture::FLAG_PACK), 0);
}

}  // namespace

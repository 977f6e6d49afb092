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
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Sprites drawn through the whole chain onto the OpenGL device.
class SpriteGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        auto display = GlTestDisplay::open(error);
        if (!display)
            GTEST_SKIP() << error;
        settings.setInt(GlTestDisplay::WIDTH, u"OxaGraphics", u"videoModeWidth");
        settings.setInt(GlTestDisplay::HEIGHT, u"OxaGraphics", u"videoModeHeight");
        settings.setBool(false, u"OxaGraphics", u"bFullScreen");
        oxa.pOxaGraphics = std::make_unique<OxaGraphics>(settings, std::move(display), true);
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

}  // namespace

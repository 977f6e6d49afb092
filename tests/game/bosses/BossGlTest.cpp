#include "game/bosses/BossSuperChick.h"

#include "engine/app/ContextBlender.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/media/BlendingCamera.h"
#include "engine/media/GlTestDisplay.h"
#include "engine/media/OxaGraphics.h"
#include "game/app/GameFixture.h"

#include <cstdint>
#include <vector>

namespace {

// The chick boss drawn through the game's own pictures onto the OpenGL
// device.
class BossGlTest : public GameTest {
protected:
    static constexpr uint32_t MAGENTA = 0xFF00FF;

    void SetUp() override
    {
        std::string error;
        auto glGraphics = GlTestDisplay::openGraphics(settings, error);
        if (!glGraphics)
            GTEST_SKIP() << error;
        engine->pOxaGraphics = std::move(glGraphics);
        startGame();
        loadEverything();
    }

    void TearDown() override
    {
        game.reset();
        engine.reset();
    }

    void drawFrame(Renderable& drawn)
    {
        ContextBlender screen;
        screen.clearColour = 0xFF000000 | MAGENTA;
        screen.addChild(&drawn);
        engine->pOxaGraphics->beginFrame();
        screen.render();
        screen.removeChild(&drawn);
        pixels.assign(size_t(GlTestDisplay::WIDTH) * GlTestDisplay::HEIGHT, 0);
        engine->pOxaGraphics->device().readBackBuffer(pixels.data(), GlTestDisplay::WIDTH, GlTestDisplay::HEIGHT);
    }

    // Whether anything was drawn at a point of the virtual screen.
    bool drawnAt(int x, int y) const
    {
        const size_t row = size_t(GlTestDisplay::HEIGHT / 2 - y);
        return (pixels[row * GlTestDisplay::WIDTH + size_t(GlTestDisplay::WIDTH / 2 + x)] & 0xFFFFFF) != MAGENTA;
    }

    MemoryBuffer empty;
    MemoryIniFile settings{empty};
    std::vector<uint32_t> pixels;
};

// Half size keeps the whole chick inside the screen: torso, head, apron
// and both limbs reaching out to either side.
TEST_F(BossGlTest, TheChickIsDrawnWholeWithBothLimbs)
{
    BossSuperChick boss;
    boss.bodyScale = 1.0f;
    boss.position = {0, 0, 0};
    boss.scale = {1, 1, 1};
    boss.updateVisuals();
    drawFrame(boss);
    EXPECT_TRUE(drawnAt(0, 0)) << "the torso";
    EXPECT_TRUE(drawnAt(0, 40)) << "the head";
    EXPECT_TRUE(drawnAt(-100, 0)) << "the left limb";
    EXPECT_TRUE(drawnAt(100, 0)) << "the right limb";
    EXPECT_FALSE(drawnAt(0, 200)) << "nothing far above";
    EXPECT_FALSE(drawnAt(300, 0)) << "nothing beyond the limbs";
}

}  // namespace

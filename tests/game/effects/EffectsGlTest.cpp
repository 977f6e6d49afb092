#include "game/effects/PlanetData.h"
#include "game/effects/SpaceshipVisual.h"
#include "game/effects/Starfield.h"

#include "engine/app/ContextBlender.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/media/BlendingCamera.h"
#include "engine/media/GlTestDisplay.h"
#include "engine/media/OxaGraphics.h"
#include "game/effects/LoadedGameFixture.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The effects drawn through the game's own pictures onto the OpenGL device.
class EffectsGlTest : public GameTest {
protected:
    static constexpr uint32_t MAGENTA = 0xFFFF00FF;

    void SetUp() override
    {
        std::string error;
        auto display = GlTestDisplay::open(error);
        if (!display)
            GTEST_SKIP() << error;
        settings.setInt(GlTestDisplay::WIDTH, u"OxaGraphics", u"videoModeWidth");
        settings.setInt(GlTestDisplay::HEIGHT, u"OxaGraphics", u"videoModeHeight");
        settings.setBool(false, u"OxaGraphics", u"bFullScreen");
        engine->pOxaGraphics = std::make_unique<OxaGraphics>(settings, std::move(display), true);
        startGame();
        loadEverything();
        GLOBAL->configuration.detail = 1;
    }

    void TearDown() override
    {
        game.reset();
        engine.reset();
        // The display switched SDL to X11 and left its mouse hooks behind;
        // one round of the dummy driver clears them for the next engines.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // One frame of the renderable on a screen whose camera is at (x, y).
    void drawFrame(Renderable& drawn, float x = 0, float y = 0)
    {
        ContextBlender screen;
        screen.clearColour = MAGENTA;
        BlendingCamera& camera = *screen.blendingCamera();
        camera.setPosition(x, y, camera.position.z);
        screen.addChild(&drawn);
        engine->pOxaGraphics->beginFrame();
        screen.render();
        screen.removeChild(&drawn);
        pixels.assign(size_t(GlTestDisplay::WIDTH) * GlTestDisplay::HEIGHT, 0);
        engine->pOxaGraphics->device().readBackBuffer(pixels.data(), GlTestDisplay::WIDTH, GlTestDisplay::HEIGHT);
    }

    // The colour at a point of the virtual screen, relative to the camera.
    uint32_t at(int x, int y) const
    {
        return pixels[size_t(GlTestDisplay::HEIGHT / 2 - y) * GlTestDisplay::WIDTH + size_t(GlTestDisplay::WIDTH / 2 + x)] &
               0xFFFFFF;
    }

    static int channel(uint32_t rgb, int shift) { return int(rgb >> shift & 0xFF); }

    MemoryBuffer empty;
    MemoryIniFile settings{empty};
    std::vector<uint32_t> pixels;
};

TEST_F(EffectsGlTest, TheShipDrawsOverItsFlameInThePlayersColour)
{
    SpaceshipVisual ship;
    ship.setExhaustColour(1, 0xFFFF0000);
    ship.setThrust(1);
    ship.tick(0, 1.0 / 60);
    drawFrame(ship);
    EXPECT_NE(at(0, 0), MAGENTA & 0xFFFFFF) << "the hull";
    EXPECT_EQ(at(0, 40), MAGENTA & 0xFFFFFF) << "above the wings";
    // Behind the ship, where only the red flame shows.
    const uint32_t flame = at(-24, 0);
    EXPECT_GT(channel(flame, 16), channel(flame, 8) + 40) << std::hex << flame;
}

TEST_F(EffectsGlTest, TheStarfieldOfASystemCoversTheViewInItsColours)
{
    const struct {
        int32_t planet;
        int dominant, other;  // channel shifts
    } systems[] = {{6, 8, 16}, {7, 16, 8}};
    for (const auto& system : systems) {
        Starfield starfield(false);
        starfield.setStyle(PlanetData::getStarfieldStyle(system.planet));
        starfield.offset = {37, 91, 0};
        drawFrame(starfield, -1234, -567);
        int64_t dominant = 0;
        int64_t other = 0;
        for (const uint32_t pixel : pixels) {
            ASSERT_NE(pixel & 0xFFFFFF, MAGENTA & 0xFFFFFF) << "a gap between the tiles";
            dominant += channel(pixel, system.dominant);
            other += channel(pixel, system.other);
        }
        EXPECT_GT(dominant, other) << system.planet;
    }
}

}  // namespace

#pragma once

#include "engine/app/ContextBlender.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/media/BlendingCamera.h"
#include "engine/media/GlTestDisplay.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Renderable.h"
#include "game/app/GameFixture.h"

#include <cstdint>
#include <string>
#include <vector>

// A loaded game that draws through its own pictures onto the OpenGL device,
// at High detail; without an X display its tests are skipped.
class GlGameTest : public GameTest {
protected:
    static constexpr uint32_t MAGENTA = 0xFFFF00FF;
    static constexpr uint32_t BLACK = 0xFF000000;

    void SetUp() override
    {
        std::string error;
        auto glGraphics = GlTestDisplay::openGraphics(settings, error);
        if (!glGraphics)
            GTEST_SKIP() << error;
        engine->pOxaGraphics = std::move(glGraphics);
        startGame();
        loadEverything();
        GLOBAL->configuration.detail = 1;
    }

    void TearDown() override
    {
        // The graphics hold the settings: both go before the fixture.
        game.reset();
        engine.reset();
    }

    // One frame of the renderable on a screen whose camera is at (x, y).
    void drawFrame(Renderable& drawn, float x = 0, float y = 0, uint32_t clearColour = MAGENTA)
    {
        ContextBlender screen;
        screen.clearColour = clearColour;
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

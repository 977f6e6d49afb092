#pragma once

#include "engine/media/GlTestDisplay.h"
#include "engine/media/OxaGraphics.h"
#include "game/frontend/MenuFixture.h"

#include <cstdint>
#include <string>
#include <vector>

// The game loaded onto the OpenGL device in an 800 x 480 window, so that a
// world point (x, y) of a menu is back-buffer pixel (400 + x, 240 - y).
class MenuGlTest : public MenuTest {
protected:
    void SetUp() override
    {
        std::string error;
        engine->pOxaGraphics = GlTestDisplay::openGraphics(glSettings, error);
        if (!engine->pOxaGraphics)
            GTEST_SKIP() << error;
        MenuTest::SetUp();
    }

    // The engine goes while the display's settings are still there; a
    // test skipped without a display never started the game.
    void TearDown() override
    {
        if (engine->pOxaGraphics)
            MenuTest::TearDown();
        engine.reset();
    }

    std::vector<uint32_t> draw(Context& screen)
    {
        OxaGraphics& graphics = *engine->pOxaGraphics;
        graphics.beginFrame();
        screen.renderScreen();
        std::vector<uint32_t> pixels(size_t(GlTestDisplay::WIDTH) * GlTestDisplay::HEIGHT);
        graphics.device().readBackBuffer(pixels.data(), GlTestDisplay::WIDTH, GlTestDisplay::HEIGHT);
        return pixels;
    }

    MemoryIniFile glSettings{MemoryBuffer()};
};

#pragma once

#include "engine/media/GlTestDisplay.h"
#include "engine/media/OxaGraphics.h"
#include "game/frontend/MenuFixture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The channels of a back-buffer pixel.
inline int red(uint32_t argb)
{
    return int((argb >> 16) & 0xFF);
}

inline int green(uint32_t argb)
{
    return int((argb >> 8) & 0xFF);
}

inline int blue(uint32_t argb)
{
    return int(argb & 0xFF);
}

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

    // For a person to look at: the picture as a PPM file in the folder
    // that KESTROV_CAPTURE_DIR names, when it is set.
    static void keep(const std::vector<uint32_t>& pixels, const char* name)
    {
        const char* folder = std::getenv("KESTROV_CAPTURE_DIR");
        if (!folder)
            return;
        const std::string path = std::string(folder) + "/" + name + ".ppm";
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fprintf(file, "P6\n%d %d\n255\n", GlTestDisplay::WIDTH, GlTestDisplay::HEIGHT);
        for (uint32_t argb : pixels) {
            const unsigned char rgb[3] = {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
            std::fwrite(rgb, 1, 3, file);
        }
        std::fclose(file);
    }

    MemoryIniFile glSettings{MemoryBuffer()};
};

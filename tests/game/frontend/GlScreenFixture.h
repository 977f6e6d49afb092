#pragma once

#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/media/Context.h"
#include "engine/media/GlTestDisplay.h"
#include "engine/media/OxaGraphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace pixel {

inline int red(uint32_t argb)
{
    return int(argb >> 16 & 0xFF);
}

inline int green(uint32_t argb)
{
    return int(argb >> 8 & 0xFF);
}

inline int blue(uint32_t argb)
{
    return int(argb & 0xFF);
}

}  // namespace pixel

// A screen test of the loaded game on the OpenGL device in an 800 x 480
// window, so that a world point (x, y) of a screen is back-buffer pixel
// (400 + x, 240 - y). Skipped where no display can be opened.
template <class Base>
class GlScreenTest : public Base {
protected:
    void SetUp() override
    {
        std::string error;
        this->engine->pOxaGraphics = GlTestDisplay::openGraphics(glSettings, error);
        if (!this->engine->pOxaGraphics)
            GTEST_SKIP() << error;
        Base::SetUp();
    }

    // The engine goes while the display's settings are still there; a
    // test skipped without a display never started the game.
    void TearDown() override
    {
        if (this->engine->pOxaGraphics)
            Base::TearDown();
        this->engine.reset();
    }

    std::vector<uint32_t> draw(Context& screen)
    {
        OxaGraphics& graphics = *this->engine->pOxaGraphics;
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

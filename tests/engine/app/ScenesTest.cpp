#include "engine/app/Oxa.h"
#include "engine/app/SmallWindowSettings.h"

#include "engine/media/MemoryImageFile.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/media/opengl/GlRenderDevice.h"
#include "platform/AppWindow.h"
#include "platform/SdlSubsystem.h"
#include "support/FakeClock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A root that paints the whole back buffer in its colour and keeps the
// picture it drew.
class PaintingRoot : public OxaBase {
public:
    explicit PaintingRoot(uint32_t colour) : colour(colour) {}
    void render() override
    {
        OxaGraphics& graphics = *OXA->pOxaGraphics;
        graphics.device().clear(colour);
        picture = graphics.captureBackBuffer();
    }

    uint32_t centre() const
    {
        return picture->pixels[size_t(picture->height / 2) * size_t(picture->width) + size_t(picture->width / 2)];
    }

    uint32_t colour;
    std::unique_ptr<MemoryImageFile> picture;
};

// Whole engines, one after another in one program as a restart makes them,
// each with its window, OpenGL display, input and audio. A virtual game
// controller stays attached throughout, so that every engine's input device
// opens and reads it. Needs an X display (Xvfb in the test runs).
class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        // In a window of the test's size, so that nothing covers the screen.
        writeSmallWindowSettings();
        ASSERT_TRUE(platform::startSdlSubsystems(SDL_INIT_JOYSTICK)) << SDL_GetError();
        bJoysticks = true;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 2;
        desc.nbuttons = 4;
        desc.name = "Scene Pad";
        padIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(padIndex, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(padIndex);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
    }

    void TearDown() override
    {
        if (pad) {
            SDL_JoystickClose(pad);
            SDL_JoystickDetachVirtual(padIndex);
        }
        if (bJoysticks)
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }

    // The program's window on the X server, made for OpenGL.
    static std::unique_ptr<platform::AppWindow> openWindow()
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        std::string error;
        auto window = platform::AppWindow::create("Zentharo", 50, 50, 100, 100, error);
        EXPECT_NE(window, nullptr) << error;
        return window;
    }

    static bool drawsWithOpenGl(Oxa& engine)
    {
        return dynamic_cast<GlRenderDevice*>(&engine.pOxaGraphics->device()) != nullptr;
    }

    // A few frames of the engine with a click of the left button between
    // them; the input device must see the click and the controller.
    static void play(Oxa& engine, PaintingRoot& root)
    {
        engine.frame(&root);
        engine.input->feedMouseButtonDown(20, 20, 0);
        engine.frame(&root);
        EXPECT_TRUE(engine.input->isMouseButtonDown(0));
        engine.input->feedMouseButtonUp(20, 20, 0);
        engine.frame(&root);
        EXPECT_FALSE(engine.input->isMouseButtonDown(0));
        EXPECT_EQ(engine.input->numJoysticks, 1);
        EXPECT_EQ(engine.input->joystickName[0], u"(1) Scene Pad");
        ASSERT_NE(root.picture, nullptr);
    }

    FakeClock clock;
    bool bJoysticks = false;
    int padIndex = -1;
    SDL_Joystick* pad = nullptr;
};

TEST_F(ScenesTest, OpenGlAndHeadlessEnginesFollowOneAnotherInOneProgram)
{
    const uint32_t colours[] = {0xFF2040C0, 0xFFC04020, 0xFF20C040};
    for (const uint32_t colour : colours) {
        SCOPED_TRACE(colour);
        auto window = openWindow();
        ASSERT_NE(window, nullptr);
        {
            Oxa engine(clock, window->handle());
            ASSERT_TRUE(drawsWithOpenGl(engine));
            PaintingRoot root(colour);
            play(engine, root);
            EXPECT_EQ(root.centre(), colour);
        }
        window.reset();

        // Without a window, after the last one closed the video subsystem:
        // the input device still hides the cursor and reads the keyboard.
        Oxa headless(clock);
        ASSERT_FALSE(drawsWithOpenGl(headless));
        PaintingRoot root(colour);
        play(headless, root);
    }
}

}  // namespace

#include "platform/GlWindow.h"
#include "platform/WindowManager.h"

#include <gtest/gtest.h>

// After the test framework, which names a type as X11 names a macro.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A real window on the test runs' bare X server (Xvfb), where nobody acts on
// full-screen requests.
class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        std::string error;
        window = platform::GlWindow::create("test", 100, 100, false, error);
        ASSERT_NE(window, nullptr) << error;
        ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    }

    void TearDown() override
    {
        window.reset();
        // Later tests in this program run on the dummy driver again.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }

    // Where the X server has the window, past what SDL believes.
    SDL_Rect serverGeometry()
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        EXPECT_TRUE(SDL_GetWindowWMInfo(window->handle(), &info));
        Display* x = info.info.x11.display;
        XSync(x, False);
        XWindowAttributes attributes{};
        XGetWindowAttributes(x, info.info.x11.window, &attributes);
        Window child = 0;
        int left = 0;
        int top = 0;
        XTranslateCoordinates(x, info.info.x11.window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
        return {left, top, attributes.width, attributes.height};
    }

    std::unique_ptr<platform::GlWindow> window;
    SDL_Rect display{};
};

TEST_F(WindowManagerTest, FullScreenWithoutAWindowManagerCoversTheDisplayAndAWindowComesBack)
{
    EXPECT_FALSE(platform::hasWindowManager(window->handle()));

    EXPECT_TRUE(platform::setWindowFullScreen(window->handle(), true, display.w, display.h));
    const SDL_Rect full = serverGeometry();
    EXPECT_EQ(full.x, display.x);
    EXPECT_EQ(full.y, display.y);
    EXPECT_EQ(full.w, display.w);
    EXPECT_EQ(full.h, display.h);

    EXPECT_TRUE(platform::setWindowFullScreen(window->handle(), false, 640, 480));
    const SDL_Rect windowed = serverGeometry();
    EXPECT_EQ(windowed.w, 640);
    EXPECT_EQ(windowed.h, 480);
}

}  // namespace

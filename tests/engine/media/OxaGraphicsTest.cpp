/*
 * Checks how the graphics device turns requested sizes, stored settings and the display's mode
 * list into a back buffer, a viewport and a pixel scale, and how window points, frames and the
 * camera build on these. The fixture's start stores the request, prepares a NullDisplay and hands
 * it to a new device owned by the engine. Tests then read the device itself and, through
 * lastDisplay, what the display was asked to do. Anything the device reads while it is built, such
 * as settings, command line and reported texture memory, must be set before start.
 */
#include "engine/media/OxaGraphics.h"

#include "engine/app/Oxa.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/SystemUtil.h"
#include "engine/media/Camera.h"
#include "engine/media/NullDisplay.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

class OxaGraphicsTest : public ::testing::Test {
protected:
    // Without a mode list the display offers one mode of exactly the requested size, so a
    // full-screen request gets what it asks for. Tests that pass negative sizes or look at the
    // choice of mode supply their own list.
    OxaGraphics* start(int width, int height, bool fullScreen, bool bReleaseMode = true,
                       std::vector<DisplayMode> modes = {})
    {
        settings.setInt(width, u"OxaGraphics", u"videoModeWidth");
        settings.setInt(height, u"OxaGraphics", u"videoModeHeight");
        settings.setBool(fullScreen, u"OxaGraphics", u"bFullScreen");
        auto display = std::make_unique<NullDisplay>();
        display->modes = modes.empty() ? std::vector<DisplayMode>{{width, height, 22, 60}} : modes;
        // The device reports these two while it is being built, so they are copied into the
        // recorder before the display is handed over.
        display->recorder.textureMemory = textureMemory;
        display->recorder.bValid = bValidStates;
        // Taken before the move, after which the local pointer is empty.
        lastDisplay = display.get();
        // The new device is built before the assignment destroys the previous one, so for a moment
        // both exist; loops that must avoid this clear the pointer first.
        oxa.pOxaGraphics = std::make_unique<OxaGraphics>(settings, std::move(display), bReleaseMode);
        return oxa.pOxaGraphics.get();
    }

    struct Viewport {
        int left, top, right, bottom;
        bool operator==(const Viewport&) const = default;
    };
    static Viewport viewportOf(const OxaGraphics& g)
    {
        return {g.viewportLeft, g.viewportTop, g.viewportRight, g.viewportBottom};
    }

    // The settings outlive the engine, which saves the device's keys into
    // them when it goes.
    MemoryBuffer empty;
    MemoryIniFile settings{empty};
    FakeClock clock;
    Oxa oxa{clock};
    // Not owned: it points into the device of the latest start and dangles once that device is
    // gone.
    NullDisplay* lastDisplay = nullptr;
    // What the next display's device reports.
    uint64_t textureMemory = 0;
    bool bValidStates = true;
};

TEST_F(OxaGraphicsTest, ViewportLetterboxesOrPillarboxesOnlyWhenTheShapeIsFarOff)
{
    struct Case {
        int width, height;
        bool bAllowLetterbox;
        Viewport viewport;
    };
    // The virtual screen is 800 x 480, a ratio of 5:3. 1920 x 1080 is near enough to be filled.
    // 1024 x 768 would need a height of 614, which leaves bars of (768 - 614) / 2 = 77 rows. 2560
    // x 1080 gets a view 1798 wide with 381 columns on either side, unless the setting forbids
    // bars.
    const Case cases[] = {
        {1920, 1080, true, {0, 0, 1920, 1080}},
        {1024, 768, true, {0, 77, 1024, 691}},
        {2560, 1080, true, {381, 0, 2179, 1080}},
        {2560, 1080, false, {0, 0, 2560, 1080}},
        {800, 480, true, {0, 0, 800, 480}},
    };
    for (const Case& c : cases) {
        settings.setBool(c.bAllowLetterbox, u"OxaGraphics", u"bAllowLetterbox");
        const auto g = start(c.width, c.height, true);
        EXPECT_EQ(viewportOf(*g), c.viewport) << c.width << "x" << c.height;
        EXPECT_EQ(g->backBufferWidth, c.width);
        EXPECT_TRUE(g->bFullScreen);
        // Lets the device go before the next row stores its settings and starts another.
        oxa.pOxaGraphics = nullptr;
    }
}

TEST_F(OxaGraphicsTest, PixelScaleFollowsTheViewportBands)
{
    auto g = start(1024, 768, true);
    // Across, 800 / 1024 = 0.78125. Down, the 614 rows of the viewport count and not the 768 of
    // the back buffer.
    EXPECT_FLOAT_EQ(g->pixelScale.x, 0.78125f);
    EXPECT_NEAR(g->pixelScale.y, 480.0f / 614.0f, 1e-6f);
    EXPECT_FLOAT_EQ(g->pixelScale.z, 1.0f);
    g = start(1920, 1080, true);
    EXPECT_EQ(g->pixelScale, Vec3(1, 1, 1));
    // A window 640 wide on a large desktop: 640 x 384, s = 0.8.
    g = start(640, 480, false, true, {{640, 480, 22, 60}, {1920, 1080, 22, 60}});
    EXPECT_EQ(g->backBufferWidth, 640);
    EXPECT_EQ(g->backBufferHeight, 384);
    // The third component drops to 0.5 here, and x and y are 800 / 640 halved, 0.625.
    EXPECT_EQ(g->pixelScale, Vec3(0.625f, 0.625f, 0.5f));
}

TEST_F(OxaGraphicsTest, WindowsKeepTheVirtualShapeAndFitTheWorkArea)
{
    const auto g = start(1920, 1080, false);
    // The work area is 1040 rows high and the window takes 1000 of them; 1000 x 5 / 3 gives 1666
    // columns. The window is then centred, 127 from the left and 20 from the top.
    EXPECT_EQ(g->backBufferWidth, 1666);
    EXPECT_EQ(g->backBufferHeight, 1000);
    EXPECT_FALSE(lastDisplay->placed.bFullScreen);
    EXPECT_EQ(lastDisplay->placed.windowLeft, (1920 - 1666) / 2);
    EXPECT_EQ(lastDisplay->placed.windowTop, (1040 - 1000) / 2);
}

TEST_F(OxaGraphicsTest, SafeModeRunsInAnEightHundredPixelWindowAndIsSaved)
{
    char program[] = "Kestrov";
    char safe[] = "-safe";
    char* argv[] = {program, safe};
    keepCommandLine(2, argv);
    const auto g = start(1920, 1080, true);
    // The command line is kept beyond this test, so the switch is taken out again, after the start
    // that had to see it; otherwise later starts would run in safe mode too.
    keepCommandLine(1, argv);
    EXPECT_FALSE(g->bFullScreen);
    EXPECT_EQ(g->backBufferWidth, 800);
    EXPECT_EQ(g->backBufferHeight, 480);
    g->saveConfiguration();
    EXPECT_EQ(settings.getInt(u"OxaGraphics", u"videoModeWidth"), 800);
    // The saved size is the mode of 800 x 600, not the 800 x 480 that the window is shaped to.
    EXPECT_EQ(settings.getInt(u"OxaGraphics", u"videoModeHeight"), 600);
    EXPECT_FALSE(settings.getBool(u"OxaGraphics", u"bFullScreen"));
}

// -1 means the desktop size; other small sizes are taken as asked, except a
// width that would leave a window without pixels.
TEST_F(OxaGraphicsTest, NegativeSizesMeanTheDesktopAndAWindowIsNeverEmpty)
{
    const std::vector<DisplayMode> modes = {{640, 480, 22, 60}, {1920, 1080, 22, 60}};
    // In a window the height follows from the width: 639 x 2000 gives 638 x 382. A width of 4
    // still leaves two rows, while 3 falls back to the size a desktop-wide request gets, 1666 x
    // 1000. In full screen 800 x 0 has room for no mode, so the smallest is taken.
    const struct {
        int width, height;
        bool fullScreen;
        int backBufferWidth, backBufferHeight;
    } cases[] = {
        {-1, -1, true, 1920, 1080}, {-1, 600, false, 1666, 1000}, {639, 2000, false, 638, 382},
        {4, 0, false, 4, 2},        {3, 0, false, 1666, 1000},    {0, 0, false, 1666, 1000},
        {800, 0, true, 640, 480},   {0, 0, true, 640, 480},
    };
    for (const auto& c : cases) {
        const auto g = start(c.width, c.height, c.fullScreen, true, modes);
        EXPECT_EQ(g->backBufferWidth, c.backBufferWidth) << c.width << "x" << c.height;
        EXPECT_EQ(g->backBufferHeight, c.backBufferHeight) << c.width << "x" << c.height;
        g->saveConfiguration();
        // What is saved is a real width, even where -1 or 0 was asked for.
        EXPECT_GT(settings.getInt(u"OxaGraphics", u"videoModeWidth"), 0) << c.width << "x" << c.height;
        oxa.pOxaGraphics = nullptr;
    }
}

TEST_F(OxaGraphicsTest, StartUpReportsTheDeviceAndSetsTheIdentityGammaInFullScreen)
{
    // Reads the file anew on each call, since the log grows with the second start.
    const auto logged = [] { return readFileBytes(testUserFolder() + "Kestrov.log"); };
    textureMemory = 512u << 20;
    start(1920, 1080, true);
    ASSERT_EQ(lastDisplay->gammaRamps.size(), 1u);
    // Refers into the first display, so the ramp is checked before the second start replaces that
    // display.
    const std::array<uint16_t, 256>& ramp = lastDisplay->gammaRamps[0];
    EXPECT_EQ(ramp[0], 0);
    EXPECT_EQ(ramp[1], 256);
    // An entry is its index times 256, so the last is 255 x 256 = 65280 and not 65535.
    EXPECT_EQ(ramp[255], 65280);
    EXPECT_NE(logged().find("Available texture memory: 536870912"), std::string::npos);
    EXPECT_NE(logged().find("Device validation: PASSED (recorded states, 1 passes required)."), std::string::npos);

    textureMemory = 0;
    bValidStates = false;
    start(1920, 1080, false);
    EXPECT_TRUE(lastDisplay->gammaRamps.empty()) << "a window keeps the desktop's gamma";
    EXPECT_NE(logged().find("Available texture memory: unknown"), std::string::npos);
    EXPECT_NE(logged().find("Device validation: FAILED (recorded states refused, 0 passes required)."),
              std::string::npos);
}

TEST_F(OxaGraphicsTest, FullScreenTakesTheLargestModeThatFits)
{
    const std::vector<DisplayMode> modes = {{800, 600, 22, 60}, {1024, 768, 22, 60}, {1280, 720, 22, 60},
                                            {1024, 768, 22, 75}, {1024, 768, 23, 60}};
    // 1024 x 768 and 1280 x 720 are both too wide for 1000 x 700, which leaves 800 x 600. Three of
    // the five entries are 1024 x 768 and count as one mode.
    auto g = start(1000, 700, true, true, modes);
    EXPECT_EQ(g->videoModeWidth, 800);
    EXPECT_EQ(g->videoModeHeight, 600);
    EXPECT_EQ(g->videoModes.countChildren(), 3) << "formats and rates collapse";
    // Smaller than every mode: the smallest.
    g->calcClosestMatchParameters(true, 640, 400);
    EXPECT_EQ(g->videoModeWidth, 800);
    EXPECT_EQ(g->videoModeHeight, 600);
    // No mode at all in a usable format: a window instead.
    g = start(1024, 768, true, true, {{1024, 768, 99, 60}});
    EXPECT_FALSE(g->bFullScreen);
}

TEST_F(OxaGraphicsTest, ModeListIsSortedAndHasTheSmallModesOutsideReleaseMode)
{
    // The modes are given out of order and in two formats. The list must come back ordered by
    // width and then height, with 320x240 and 480x360 added because release mode is off.
    const auto g = start(1280, 720, true, false, {{1280, 720, 22, 60}, {640, 480, 22, 60}, {1280, 1024, 21, 60}});
    std::vector<std::u16string> names;
    for (BasicLink* node = g->videoModes.firstChild; node; node = node->next)
        names.push_back(static_cast<VideoMode*>(node)->toString());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"320x240 (4:3)", u"480x360 (4:3)", u"640x480 (4:3)",
                                                  u"1280x720 (16:9)", u"1280x1024 (5:4)"}));
    // The ratio is appended only for shapes that have a name; 2560 x 1080 gets none.
    EXPECT_EQ(VideoMode(2560, 1080).toString(), u"2560x1080");
    EXPECT_EQ(VideoMode(1600, 800).toString(), u"1600x800 (2:1)");
}

TEST_F(OxaGraphicsTest, WindowPointsMapIntoTheVirtualScreen)
{
    auto g = start(1024, 768, true);
    // Row 30 lies above the viewport, which starts at 77, so y is held at 480; virtual y grows
    // upwards. The third component passes through unchanged.
    EXPECT_EQ(g->windowToVirtual(512, 30, 7), Vec3(400, 480, 7)) << "the top bar lands on the top edge";
    EXPECT_EQ(g->windowToVirtual(0, 691, 0), Vec3(0, 0, 0));
    g = start(2560, 1080, true);
    EXPECT_EQ(g->windowToVirtual(100, 540, 0).x, 0) << "left of the pillarbox";
    // 899 is half of the 1798 viewport columns, so the point is the middle of the virtual screen.
    EXPECT_FLOAT_EQ(g->windowToVirtual(381 + 899, 540, 0).x, 400);
}

TEST_F(OxaGraphicsTest, SettingsChangesRestartOnlyForThePresentation)
{
    const auto g = start(1920, 1080, true, true, {{1920, 1080, 22, 60}, {1024, 768, 22, 60}});
    EXPECT_TRUE(settings.hasKey(u"OxaGraphics", u"bSimulate256x256TextureHW")) << "defaults are written";
    // The sizes of -1 leave the presentation as it is here, so the new filter is applied at once
    // and no restart is asked for.
    g->changePresentationParameters(-1, -1, true, true, false, false);
    EXPECT_FALSE(oxa.bRestartGraphics);
    EXPECT_EQ(lastDisplay->recorder.calls.back(), "filter point");
    g->changePresentationParameters(1024, 768, true, true, false, false);
    // A new size only raises the flag; the test then calls restorePresentation itself, as a
    // restart would have to.
    EXPECT_TRUE(oxa.bRestartGraphics);
    EXPECT_TRUE(g->restorePresentation(true));
    EXPECT_EQ(viewportOf(*g), (Viewport{0, 77, 1024, 691}));
    lastDisplay->bFailReset = true;
    EXPECT_FALSE(g->restorePresentation(true));
}

TEST_F(OxaGraphicsTest, FramesClearTheBarsThenDrawInTheViewport)
{
    auto g = start(1024, 768, true, false);
    // Drops the calls recorded during start-up, so that the list holds this frame alone.
    lastDisplay->recorder.calls.clear();
    g->beginFrame();
    // The clear works on the current viewport. It is therefore widened to the whole back buffer
    // first, or the bars would keep old pixels, and narrowed to 691 - 77 = 614 rows for drawing.
    EXPECT_EQ(lastDisplay->recorder.calls,
              (std::vector<std::string>{"viewport 0,0 1024x768", "clear ffff0000", "viewport 0,77 1024x614"}));
    g->flip();
    EXPECT_EQ(lastDisplay->presents, 1);
}

TEST_F(OxaGraphicsTest, CameraAlignsTexelsAndReportsItsView)
{
    start(800, 480, true);
    Camera camera;
    // At 800 x 480 one unit is one pixel, and the eye is shifted by half of it.
    EXPECT_EQ(camera.eye, Vec3(0.5f, -0.5f, -400));
    EXPECT_EQ(camera.lookAt, Vec3(0.5f, -0.5f, 0));
    const Camera::ViewRect rect = camera.getViewRect(0);
    EXPECT_FLOAT_EQ(rect.left, -400);
    EXPECT_FLOAT_EQ(rect.top, 240);
    EXPECT_FLOAT_EQ(rect.right, 400);
    EXPECT_FLOAT_EQ(rect.bottom, -240);
    // Half the visible width equals the distance from the eye: 400 at depth 0, and 800 at depth
    // 400, which is 800 away.
    EXPECT_EQ(camera.getViewRect(400).right, 800);

    camera.position = {10.7f, -3.9f, -400};
    camera.tick(0, 0);
    // The fraction is cut towards zero before the half is added away from it: 10.7 gives 10 + 0.5
    // and -3.9 gives -3 - 0.5.
    EXPECT_EQ(camera.eye, Vec3(10.5f, -3.5f, -400));

    camera.position = {0, 0, -200};
    camera.tick(0, 0);
    EXPECT_EQ(camera.eye, Vec3(0.25f, -0.25f, -200)) << "half the offset at half the distance";
    EXPECT_EQ(camera.getViewRect(0).right, 200);

    start(1600, 960, true);
    Camera sharp;
    // With two window pixels to a unit, half a pixel is a quarter of a unit. The camera is given
    // no device, so it is created after the start whose size it should use.
    EXPECT_EQ(sharp.eye, Vec3(0.25f, -0.25f, -400));
}

}  // namespace

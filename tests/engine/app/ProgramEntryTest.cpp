/*
 * Steps the program's idle loop by hand on a real window and checks when the engine and game are
 * built, run and torn down. A step builds both if they don't exist and the window is in front,
 * runs one frame, then acts on a restart or quit request. Its result says whether the program goes
 * on. The state lives in globals (OXA, GLOBAL and the restart flag), so the fixture clears it
 * after each test. The window hooks act on the same globals and have to cope with there being no
 * engine.
 */
#include "engine/app/ProgramEntry.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/app/SmallWindowSettings.h"
#include "engine/app/WMhooks.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "engine/media/MemoryImageFile.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/opengl/GlRenderDevice.h"
#include "game/app/GameGlobal.h"
#include "platform/AppWindow.h"
#include "support/TestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

class IgnoredEvents : public platform::WindowEvents {
public:
    void focusGained() override {}
    void focusLost() override {}
    void closeRequested() override {}
    void text(const char*) override {}
    void keyDown(int) override {}
    void mouseButtonDown(int, int, int) override {}
    void mouseButtonUp(int, int, int) override {}
    void mouseMove(int, int) override {}
    void mouseWheel(int) override {}
    void touchDown(const platform::TouchPoint&) override {}
    void touchMove(const platform::TouchPoint&) override {}
    void touchUp(const platform::TouchPoint&) override {}
};

size_t countOf(const std::string& text, const std::string& part)
{
    // The search resumes one character after each match, so overlapping matches count too.
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::string logText()
{
    return readFileBytes(testUserFolder() + "Kestrov.log");
}

// The idle step on a window of SDL's dummy display, which counts as in
// front while it is shown and not minimised.
class IdleStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be set before the first idle step, which builds the game along with the engine.
        setGameFactory([] { return std::make_unique<GameGlobal>(); });
        std::string error;
        window = platform::AppWindow::create("Zentharo", 50, 50, 100, 100, error);
        ASSERT_NE(window, nullptr) << error;
        // Handles the events from the window's creation, so the first idle step sees it as shown.
        window->pumpEvents(ignored);
    }

    void TearDown() override
    {
        // The engine goes first because it uses the window, and the window goes before the system
        // that made it. This also runs after a failed or skipped SetUp, when there may be neither
        // engine nor window. The flag is a global and would otherwise restart the next test's
        // engine.
        deleteOXA();
        bRestartRequested = false;
        window.reset();
        platform::shutdownWindowSystem();
    }

    std::unique_ptr<platform::AppWindow> window;
    IgnoredEvents ignored;
};

TEST_F(IdleStepTest, BuildsEngineAndGameOnceAndRunsOneFramePerStep)
{
    ASSERT_TRUE(idleStep(*window));
    ASSERT_NE(OXA, nullptr);
    ASSERT_NE(GLOBAL, nullptr);
    EXPECT_EQ(OXA->hWindowHandle, window->handle());
    EXPECT_EQ(OXA->frameNumber, 1);
    ASSERT_TRUE(idleStep(*window));
    EXPECT_EQ(OXA->frameNumber, 2);
    // Two steps but one such line, so the second step reused the engine.
    EXPECT_EQ(countOf(logText(), "\tcreateOXA(): Entering game loop.\r\n"), 1u);
}

TEST_F(IdleStepTest, BuildsNothingWhileTheWindowIsNotInFront)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    // The event names its window by id, so it has to carry the id of this one.
    event.window.windowID = SDL_GetWindowID(window->handle());
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&event);
    // The queued event takes effect when it is pumped. The step that follows still returns true,
    // as a minimised window is no reason to end the program.
    window->pumpEvents(ignored);
    EXPECT_TRUE(idleStep(*window));
    EXPECT_EQ(OXA, nullptr);
    EXPECT_EQ(GLOBAL, nullptr);
}

TEST_F(IdleStepTest, ARestartRebuildsEngineAndGameAndRereadsTheSettings)
{
    ASSERT_TRUE(idleStep(*window));
    // What the options menu's change of language does.
    OXA->defaultLanguage = -1;
    // The step runs its frame first and then tears down engine and game. It returns true, unlike a
    // quit, so the loop goes on and the next step rebuilds them.
    bRestartRequested = true;
    ASSERT_TRUE(idleStep(*window));
    EXPECT_EQ(OXA, nullptr) << "torn down after the frame";
    EXPECT_EQ(GLOBAL, nullptr);
    EXPECT_FALSE(bRestartRequested);
    EXPECT_NE(logText().find("Oxa::~Oxa(): Done. Clean exit."), std::string::npos);

    ASSERT_TRUE(idleStep(*window));
    ASSERT_NE(OXA, nullptr);
    ASSERT_NE(GLOBAL, nullptr);
    EXPECT_EQ(OXA->defaultLanguage, -1) << "saved by the old engine, read by the new one";
    EXPECT_EQ(OXA->frameNumber, 1);
    // Read again because the new engine has started its log afresh, which makes the old engine's
    // last line disappear.
    const std::string log = logText();
    EXPECT_EQ(log.find("Done. Clean exit."), std::string::npos) << "a new engine starts a new log";
    EXPECT_EQ(countOf(log, "Application: "), 1u);
}

// The restart on the program's OpenGL window on the X server: each engine
// makes its own context in the window that the program keeps, and the next
// one draws again.
class IdleStepOnOpenGlTest : public IdleStepTest {
protected:
    void SetUp() override
    {
        // Skipping returns from this SetUp before a window is made; the test body is then passed
        // over, but TearDown still runs.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        writeSmallWindowSettings();
        // SDL reads the variable when its video system starts, so it is set before the window is
        // made. It goes back to the dummy driver straight after, for the tests that follow; the
        // running system keeps x11 until TearDown shuts it down.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        IdleStepTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }

    // The engine's device, drawing now: a cleared back buffer reads back in
    // the colour.
    static bool drawsWithOpenGl()
    {
        OxaGraphics& graphics = *OXA->pOxaGraphics;
        // Another kind of device would make the colour check meaningless for this test, so it
        // counts as a failure.
        if (!dynamic_cast<GlRenderDevice*>(&graphics.device()))
            return false;
        graphics.beginFrame();
        graphics.device().clear(0xFF3060A0);
        const std::unique_ptr<MemoryImageFile> picture = graphics.captureBackBuffer();
        // Takes the middle pixel: in a 640 by 480 picture that is 240 * 640 + 320 = 153920.
        return picture->pixels[size_t(picture->height / 2) * size_t(picture->width) + size_t(picture->width / 2)] ==
               0xFF3060A0;
    }
};

TEST_F(IdleStepOnOpenGlTest, ARestartBuildsAnEngineThatDrawsIntoTheSameWindow)
{
    ASSERT_TRUE(idleStep(*window));
    ASSERT_TRUE(drawsWithOpenGl());
    ASSERT_TRUE(idleStep(*window));
    bRestartRequested = true;
    ASSERT_TRUE(idleStep(*window));
    ASSERT_EQ(OXA, nullptr);

    // The first of these steps both rebuilds the engine and draws its frame 1, so three steps end
    // at frame number 3.
    for (int frame = 1; frame <= 3; ++frame)
        ASSERT_TRUE(idleStep(*window));
    ASSERT_NE(OXA, nullptr);
    EXPECT_EQ(OXA->frameNumber, 3);
    EXPECT_EQ(OXA->hWindowHandle, window->handle());
    EXPECT_TRUE(drawsWithOpenGl());
}

TEST_F(IdleStepTest, AScreenStackThatQuitsClosesTheWindow)
{
    ASSERT_TRUE(idleStep(*window));
    // Asking to quit makes the step return false, which tells the program to end.
    GLOBAL->contextManager->bQuit = true;
    EXPECT_FALSE(idleStep(*window));
}

TEST_F(IdleStepTest, FocusHooksPauseAndResumeTheEngine)
{
    WMhooks::windowFocusLost();
    EXPECT_EQ(OXA, nullptr) << "nothing to tell without an engine";
    ASSERT_TRUE(idleStep(*window));

    // The hook changes just the focus flag. The mode follows in the next step's frame, so each
    // hook is followed by an idle step before the mode is checked.
    WMhooks::windowFocusLost();
    EXPECT_FALSE(OXA->bHasFocus);
    ASSERT_TRUE(idleStep(*window));
    EXPECT_EQ(OXA->oxaMode, Oxa::MODE_PAUSED);
    WMhooks::windowFocusGained();
    ASSERT_TRUE(idleStep(*window));
    EXPECT_EQ(OXA->oxaMode, Oxa::MODE_OK);
    const std::string log = logText();
    EXPECT_NE(log.find("\tWMhooks::windowFocusLost(): Window focus lost.\r\n"), std::string::npos);
    EXPECT_NE(log.find("\tWMhooks::windowFocusGained(): Window focus gained.\r\n"), std::string::npos);
}

TEST_F(IdleStepTest, ClosingTheWindowShutsDownEngineAndGameWhenThereAreAny)
{
    WMhooks::windowClose();
    EXPECT_EQ(OXA, nullptr);

    ASSERT_TRUE(idleStep(*window));
    WMhooks::windowClose();
    EXPECT_EQ(OXA, nullptr);
    EXPECT_EQ(GLOBAL, nullptr);
    const std::string log = logText();
    const size_t shuttingDown = log.find("deleteOXA(): OXA shutting down...");
    ASSERT_NE(shuttingDown, std::string::npos);
    // The announcement has to come before the engine's own first shutdown line.
    EXPECT_LT(shuttingDown, log.find("Oxa::~Oxa(): Initiating shutdown..."));
    EXPECT_NE(log.find("Oxa::~Oxa(): Rendered 1 frames, avg="), std::string::npos);
}

// A link leaves its page to the shutdown: the page opens once engine and
// game have gone (a stand-in opener notes what it was given), and an opener
// that shows no browser is not waited for nor told of.
TEST_F(IdleStepTest, TheExitPageOpensAfterTheShutdown)
{
    // Copied into a string, because the pointer from getenv may not survive the setenv below.
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const std::filesystem::path folder = testUserFolder() + "opener";
    std::filesystem::create_directories(folder);
    const std::filesystem::path given = folder / "given";
    // The folder becomes the whole search path, so no real opener can be found and started.
    setenv("PATH", folder.c_str(), 1);
    // The ? and & mean something to a shell, so an address that isn't passed as one plain argument
    // would arrive changed.
    const std::string address = "https://example.invalid/help?x=1&y=2";
    for (const int exitStatus : {0, 3}) {
        SCOPED_TRACE(exitStatus);
        // Removes the first round's result, which would otherwise end the second round's wait at
        // once.
        std::filesystem::remove(given);
        const std::filesystem::path opener = folder / "xdg-open";
        // The script writes to a .part file and renames it, so the awaited file appears with its
        // full content. It calls /bin/mv by its full path because the search path no longer leads
        // there.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << given.string() << ".part'\n/bin/mv '"
                              << given.string() << ".part' '" << given.string() << "'\nexit " << exitStatus << "\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        ASSERT_TRUE(idleStep(*window));
        // Set in each round, since closing the window destroys the game that holds it.
        currentGame()->exitWebAddress = utf8ToWide(address);
        ::testing::internal::CaptureStderr();
        WMhooks::windowClose();
        // Waits up to 5 s (500 times 10 ms), as the opener runs on its own after windowClose has
        // returned.
        for (int tries = 0; tries < 500 && !std::filesystem::exists(given); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Leaves time for a late message about the opener's exit status to reach the captured
        // stderr.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(OXA, nullptr);
        EXPECT_EQ(readFileBytes(given.string()), address);
        EXPECT_EQ(told.find(address), std::string::npos) << told;
    }
    setenv("PATH", savedPath.c_str(), 1);
}

}  // namespace

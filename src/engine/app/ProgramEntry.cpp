#include "engine/app/ProgramEntry.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/app/WMhooks.h"
#include "engine/base/GameServices.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "engine/base/SystemUtil.h"
#include "platform/AppWindow.h"
#include "platform/CrashHandler.h"
#include "platform/HttpTransfer.h"
#include "platform/ProcessControl.h"
#include "platform/System.h"

bool bRestartRequested = false;

namespace {

GameFactory gameFactory;
std::unique_ptr<OxaGame> game;

// The graphics device gives the window its real size and place.
constexpr int WINDOW_X = 50;
constexpr int WINDOW_Y = 50;
constexpr int WINDOW_SIZE = 100;

void afterCrashReport()
{
    if (OXA && OXA->logger)
        OXA->logger->copyToCrashLog();
}

// The main window's events, handed to the hooks.
class MainWindowEvents : public platform::WindowEvents {
public:
    void focusGained() override { WMhooks::windowFocusGained(); }
    void focusLost() override { WMhooks::windowFocusLost(); }
    void closeRequested() override
    {
        WMhooks::windowClose();
        bClosed = true;
    }
    void text(const char* utf8) override
    {
        for (char16_t unit : utf8ToWide(utf8))
            WMhooks::character(unit);
    }
    void keyDown(int keyCode) override { WMhooks::keyDown(keyCode); }
    void mouseButtonDown(int x, int y, int button) override { WMhooks::mouseButtonDown(x, y, button); }
    void mouseButtonUp(int x, int y, int button) override { WMhooks::mouseButtonUp(x, y, button); }
    void mouseMove(int x, int y) override { WMhooks::mouseMove(x, y); }
    void mouseWheel(int delta) override { WMhooks::mouseWheel(delta); }
    void touchDown(const platform::TouchPoint& point) override { WMhooks::touchDown(point); }
    void touchMove(const platform::TouchPoint& point) override { WMhooks::touchMove(point); }
    void touchUp(const platform::TouchPoint& point) override { WMhooks::touchUp(point); }

    bool bClosed = false;
};

int runMessageLoop(platform::AppWindow& window)
{
    MainWindowEvents events;
    for (;;) {
        window.pumpEvents(events);
        if (events.bClosed)
            return 0;
        if (!idleStep(window)) {
            events.closeRequested();
            return 0;
        }
    }
}

}  // namespace

void setGameFactory(GameFactory factory)
{
    gameFactory = std::move(factory);
}

OxaGame* currentGame()
{
    return game.get();
}

void createOXA(SDL_Window* window, const platform::ClockSource& clock)
{
    new Oxa(clock, window);
    game = gameFactory();
    game->initPreLoader();
    oxaLog(u"createOXA", u"Entering game loop.");
}

void deleteOXA()
{
    if (OXA)
        oxaLog(u"deleteOXA", u"OXA shutting down...");
    game.reset();
    // The engine object clears OXA itself, after its last log line.
    delete OXA;
}

bool idleStep(platform::AppWindow& window)
{
    if (!OXA) {
        // The engine is built only for a window that the user works with.
        if (!window.isInFront()) {
            sleepMilliseconds(100);
            return true;
        }
        createOXA(window.handle());
    }
    OXA->frame(game->contextManager);
    if (game->contextManager->bQuit)
        return false;
    if (bRestartRequested) {
        deleteOXA();
        bRestartRequested = false;
    }
    return true;
}

int runProgram(int argc, char** argv, GameFactory makeGame)
{
    setGameFactory(std::move(makeGame));
    // First of all, so that a crash during start-up is reported too.
    platform::installCrashHandler(wideToUtf8(getCrashMiniDumpPath()), afterCrashReport);
    keepCommandLine(argc, argv);
    if (platform::isAnotherInstanceRunning())
        return 0;
    // The data files are found beside the program wherever it was started.
    platform::changeDirectory(wideToUtf8(getProgramFolder()));
    platform::installCloseSignals();

    std::string error;
    std::unique_ptr<platform::AppWindow> window =
        platform::AppWindow::create("Zentharo", WINDOW_X, WINDOW_Y, WINDOW_SIZE, WINDOW_SIZE, error);
    if (!window)
        return 0;
    const int exitCode = runMessageLoop(*window);
    // Uploads that their screens let run on end with the program.
    platform::stopHttpWorkers();
    window.reset();
    platform::shutdownWindowSystem();
    return exitCode;
}

/*
 * Checks the console: how command lines are matched and run, how typed characters, toggle keys and
 * scrolling change its state, and what it prints, logs and draws. The fixture hands a scripted
 * input device to the engine; tests queue key and character events and run frames, in which the
 * input is updated before the console ticks. Results are read from fields of the console and the
 * engine, from the log, from the font cache for drawn text and from a recording render device. The
 * death tests run the crash commands in a child process.
 */
#include "engine/app/Console.h"

#include "engine/base/OxaTimer.h"
#include "engine/base/StringUtil.h"
#include "engine/media/Camera.h"
#include "engine/media/FontCache.h"
#include "engine/media/FontGDI.h"
#include "engine/media/InputFixture.h"
#include "engine/media/RecordingRenderDevice.h"
#include "platform/CrashHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr int KEY_GRAVE = 41;
constexpr int KEY_PAGE_UP = 201;
constexpr int KEY_PAGE_DOWN = 209;
constexpr char16_t BACKSPACE = 8;
constexpr char16_t ENTER = 13;

// The engine's own console over an input device driven by a script, outside
// release mode. A frame updates the input and ticks the console as the main
// loop does.
class ConsoleTest : public InputTest {
protected:
    void SetUp() override
    {
        start(false);
        // The input object moves into the engine, so from here on it has to be reached through
        // engine->input, as in the next line.
        engine->input = std::move(input);
        ContextInput::install(&engine->input->screenInput);
        engine->bReleaseMode = false;
        console = engine->console;
    }

    void frame()
    {
        script.runFrame();
        console->tickScreen(0, 0);
    }

    // Left Shift held while grave goes down, then both released.
    void toggle()
    {
        script.holdKey(OxaInput::KEY_LSHIFT);
        script.holdKey(KEY_GRAVE);
        frame();
        // The second frame lets the console see the keys up. Without it the next toggle would look
        // like a grave still held, which does not toggle again.
        script.releaseKey(KEY_GRAVE);
        script.releaseKey(OxaInput::KEY_LSHIFT);
        frame();
    }

    // One character per frame, as the window delivers them.
    void typeText(const std::u16string& text)
    {
        for (const char16_t unit : text) {
            script.type(unit);
            frame();
        }
    }

    void holdFor(int key, int frames)
    {
        // The key is down for exactly `frames` frames. No frame runs after the release, so the
        // console learns of it in the next frame the test runs.
        script.holdKey(key);
        for (int i = 0; i < frames; ++i)
            frame();
        script.releaseKey(key);
    }

    void printLines(int count)
    {
        for (int i = 0; i < count; ++i)
            console->print(u"line %d", i);
    }

    // Asks the font cache, so text from an earlier render counts for as long as the cache holds
    // it.
    bool wasDrawn(const std::u16string& text) { return engine->debugFont->pCache->findText(text) != nullptr; }

    Console* console = nullptr;
};

TEST_F(ConsoleTest, CommandsMatchLikeScanfInTableOrder)
{
    // The defaults equal the state the loop below sets before each command, so a case names just
    // what its command changes. Keep the two in step.
    struct Effect {
        int debugLevel = 0;
        double period = 0.001;
        bool bFontCache = true;
        bool bReleaseMode = false;
        std::optional<std::u16string> printed = std::nullopt;
    };
    // As in scanf, the blank after a command word matches any run of white space or none, so
    // "debug5" works like "debug 5", and text after the number is ignored. The word itself must
    // match from the first character, in its case: a leading blank fails, and "release 1" fails
    // because "ease" follows "rel" where a number is due. Numbers out of range make the command
    // unknown: 2147483647 is the largest int, so 2147483648 is refused. The two crash commands
    // take no trailing blank.
    const struct {
        std::u16string line;
        Effect effect;
    } cases[] = {
        {u"debug 7", {.debugLevel = 7}},
        {u"debug5", {.debugLevel = 5}},
        {u"debug 5 xyz", {.debugLevel = 5}},
        {u"debug \t-3", {.debugLevel = -3}},
        {u"fps 0.02", {.period = 0.02}},
        {u"fps.5", {.period = 0.5}},
        {u"fontcache 0", {.bFontCache = false}},
        {u"fontcache 2", {}},
        {u"rel 1", {.bReleaseMode = true}},
        {u"rel 0", {}},
        {u"debug -2147483648", {.debugLevel = -2147483647 - 1}},
        {u"debug 2147483648", {.printed = u"Unknown command: debug 2147483648"}},
        {u"debug 99999999999999999999", {.printed = u"Unknown command: debug 99999999999999999999"}},
        {u"fps 1e999", {.printed = u"Unknown command: fps 1e999"}},
        {u"debug x", {.printed = u"Unknown command: debug x"}},
        {u" debug 5", {.printed = u"Unknown command:  debug 5"}},
        {u"Debug 5", {.printed = u"Unknown command: Debug 5"}},
        {u"release 1", {.printed = u"Unknown command: release 1"}},
        {u"crash ", {.printed = u"Unknown command: crash "}},
        {u"crash2 ", {.printed = u"Unknown command: crash2 "}},
        {u"", {}},
    };
    for (const auto& c : cases) {
        engine->debugLevel = 0;
        engine->timer->setPeriod(0.001);
        engine->pOxaGraphics->bEnableFontCache = true;
        engine->bReleaseMode = false;
        console->history.clear();
        // Reset together with the history: -1 is the last index of an empty history, so the view
        // counts as being at the end.
        console->viewIndex = -1;

        console->executeCommand(c.line);

        const std::string line = wideToUtf8(c.line);
        EXPECT_EQ(engine->debugLevel, c.effect.debugLevel) << line;
        EXPECT_DOUBLE_EQ(engine->timer->getPeriod(), c.effect.period) << line;
        EXPECT_EQ(engine->pOxaGraphics->bEnableFontCache, c.effect.bFontCache) << line;
        EXPECT_EQ(engine->bReleaseMode, c.effect.bReleaseMode) << line;
        // A matching command prints nothing: it was tried no further.
        if (c.effect.printed) {
            ASSERT_EQ(console->history.size(), 1u) << line;
            EXPECT_EQ(console->history[0], *c.effect.printed);
        } else {
            EXPECT_TRUE(console->history.empty()) << line;
        }
    }
}

TEST_F(ConsoleTest, TypedLinesRunOnEnterWithoutEcho)
{
    toggle();
    ASSERT_TRUE(console->bOpen);

    // Enter on an empty line, Backspace on an empty line: nothing at all.
    typeText({ENTER, BACKSPACE});
    EXPECT_TRUE(console->history.empty());
    EXPECT_EQ(console->inputLine, u"");

    typeText(u"debuh");
    typeText({BACKSPACE});
    EXPECT_EQ(console->inputLine, u"debu");
    typeText(u"g 3\u0001");
    EXPECT_EQ(console->inputLine, u"debug 3\u0001") << "control characters are typed as they come";
    typeText({ENTER});
    // The control character does not spoil the command, since text after the number is ignored.
    EXPECT_EQ(engine->debugLevel, 3);
    EXPECT_EQ(console->inputLine, u"");
    EXPECT_TRUE(console->history.empty());

    typeText(u"what");
    typeText({ENTER});
    ASSERT_EQ(console->history.size(), 1u);
    EXPECT_EQ(console->history[0], u"Unknown command: what");
}

TEST_F(ConsoleTest, LeftShiftAndGraveToggleOutsideReleaseMode)
{
    // The toggle frame takes no typed character.
    script.type(u'`');
    script.holdKey(OxaInput::KEY_LSHIFT);
    script.holdKey(KEY_GRAVE);
    frame();
    EXPECT_TRUE(console->bOpen);
    EXPECT_EQ(console->inputLine, u"");
    // Held grave toggles once.
    frame();
    EXPECT_TRUE(console->bOpen);
    script.releaseKey(KEY_GRAVE);
    frame();
    // Shift is still down, so the new press of grave is enough to close the console.
    script.holdKey(KEY_GRAVE);
    frame();
    EXPECT_FALSE(console->bOpen);
    script.releaseKey(KEY_GRAVE);
    script.releaseKey(OxaInput::KEY_LSHIFT);
    frame();

    // Right Shift types the character instead.
    toggle();
    script.holdKey(OxaInput::KEY_RSHIFT);
    script.holdKey(KEY_GRAVE);
    script.type(u'~');
    frame();
    EXPECT_TRUE(console->bOpen);
    EXPECT_EQ(console->inputLine, u"~");
    script.releaseKey(KEY_GRAVE);
    script.releaseKey(OxaInput::KEY_RSHIFT);
    frame();

    // Release mode ignores the keys: an open console stays open and still
    // takes commands, a closed one never opens.
    console->inputLine.clear();
    // The \r is the same character as ENTER, 13, so the line runs once it is typed.
    typeText(u"rel 1\r");
    ASSERT_TRUE(engine->bReleaseMode);
    toggle();
    EXPECT_TRUE(console->bOpen);
    typeText(u"rel 0\r");
    toggle();
    EXPECT_FALSE(console->bOpen);
    engine->bReleaseMode = true;
    toggle();
    EXPECT_FALSE(console->bOpen);
    typeText(u"x");
    EXPECT_EQ(console->inputLine, u"") << "a closed console takes no typing";
}

TEST_F(ConsoleTest, ViewFollowsNewLinesUnlessScrolledBack)
{
    console->print(u"%s %d", u"first", 1);
    EXPECT_EQ(console->viewIndex, 0);
    EXPECT_EQ(console->history[0], u"first 1");
    printLines(4);
    // viewIndex is the index of the last line in view: five lines are stored, so it is 4.
    EXPECT_EQ(console->viewIndex, 4);

    // Scrolling needs the console open.
    holdFor(KEY_PAGE_UP, 2);
    EXPECT_EQ(console->viewIndex, 4);
    toggle();

    // One line per frame held, never below the first line.
    holdFor(KEY_PAGE_UP, 2);
    EXPECT_EQ(console->viewIndex, 2);
    console->print(u"more");
    EXPECT_EQ(console->viewIndex, 2) << "a scrolled-back view stays put";
    holdFor(KEY_PAGE_UP, 5);
    EXPECT_EQ(console->viewIndex, 0);

    // Page Down stops at the last line, which the view then follows again.
    holdFor(KEY_PAGE_DOWN, 10);
    // Six lines are stored by now, with indices 0 to 5, so ten frames of Page Down from 0 would
    // overshoot without the stop.
    EXPECT_EQ(console->viewIndex, 5);
    console->print(u"newest");
    EXPECT_EQ(console->viewIndex, 6);
}

TEST_F(ConsoleTest, PrintedLinesReachTheLog)
{
    console->print(u"hello %d", 42);
    consolePrint(u"%s %s |   %s", u"S      ", u"NetHost::connect", u"Done.");
    EXPECT_EQ(console->history.back(), u"S       NetHost::connect |   Done.");

    // Without a console the line goes to the log as it is.
    delete engine->console;
    // consolePrint has to find a null pointer here. The fixture's own `console` now dangles and
    // must not be used in the rest of the test.
    engine->console = nullptr;
    consolePrint(u"%s %s |   %s", u"     C ", u"Client::start", u"Connecting");
    const std::string text = log();
    // Lines that passed through a console carry "> " after the tab; the direct one does not.
    EXPECT_NE(text.find("\t> hello 42\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\t> S       NetHost::connect |   Done.\r\n"), std::string::npos);
    EXPECT_NE(text.find("\t     C  Client::start |   Connecting\r\n"), std::string::npos);
}

TEST_F(ConsoleTest, CameraShowsOnePixelPerUnitAfterADisplayReset)
{
    ASSERT_TRUE(engine->pOxaGraphics->restorePresentation(true));
    // The view is 1600 by 960 units, centred on the origin, with y growing upwards.
    const Camera::ViewRect view = console->camera->getViewRect(0);
    EXPECT_FLOAT_EQ(view.left, -800);
    EXPECT_FLOAT_EQ(view.right, 800);
    EXPECT_FLOAT_EQ(view.top, 480);
    EXPECT_FLOAT_EQ(view.bottom, -480);
}

TEST_F(ConsoleTest, DrawsTheInputLineAndFortyOneHistoryLinesUpToTheView)
{
    printLines(100);
    console->renderScreen();
    EXPECT_FALSE(wasDrawn(u"line 99")) << "a closed console draws nothing";

    toggle();
    // The view ends at index 99, and 41 lines up to there start at 99 - 40 = 59.
    EXPECT_EQ(console->oldestDrawnLine(), 59);
    // The drawing code's debug marks stay off the console's own text.
    constexpr int OUTLINES_AND_HIGHLIGHTS = 0x48;
    engine->debugLevel = OUTLINES_AND_HIGHLIGHTS;
    auto& recorder = static_cast<RecordingRenderDevice&>(engine->pOxaGraphics->device());
    recorder.bKeepDraws = true;
    console->renderScreen();
    EXPECT_EQ(engine->debugLevel, OUTLINES_AND_HIGHLIGHTS);
    // With an empty recording the count of 0 below would prove nothing.
    ASSERT_FALSE(recorder.draws.empty());
    EXPECT_EQ(std::count_if(recorder.draws.begin(), recorder.draws.end(),
                            [](const RecordingRenderDevice::Draw& draw) { return draw.texture == 0; }),
              0)
        << "outlines or highlights were drawn";
    EXPECT_TRUE(wasDrawn(u"line 59"));
    EXPECT_TRUE(wasDrawn(u"line 99"));
    EXPECT_FALSE(wasDrawn(u"line 58"));
    EXPECT_TRUE(wasDrawn(u"> _") || wasDrawn(u"> "));

    // 30 - 40 would be negative, so the first line is the limit. An index of -1 stands for no line
    // and is passed on as -1.
    console->viewIndex = 30;
    EXPECT_EQ(console->oldestDrawnLine(), 0);
    console->viewIndex = -1;
    EXPECT_EQ(console->oldestDrawnLine(), -1);
}

TEST_F(ConsoleTest, MainLoopTicksAndDrawsTheConsole)
{
    console->print(u"shown by the frame");
    script.holdKey(OxaInput::KEY_LSHIFT);
    script.holdKey(KEY_GRAVE);
    // The engine's own frame has to do both here, the tick that opens the console and the drawing,
    // without help from the fixture's frame().
    engine->frame(nullptr);
    EXPECT_TRUE(console->bOpen);
    EXPECT_TRUE(wasDrawn(u"shown by the frame"));
}

using ConsoleDeathTest = ConsoleTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why these tests
// use an alias of the fixture.
TEST_F(ConsoleDeathTest, CrashIsAnOrderlyFatalError)
{
    // The line number is matched as a pattern, so moving code in the console's source does not
    // break the test.
    EXPECT_EXIT(console->executeCommand(u"crash"), ::testing::ExitedWithCode(255),
                "Error: Crash requested.\n Function: Console::executeCommand\\(\\)\n File: Console.cpp\n Line: [0-9]+");
}

TEST_F(ConsoleDeathTest, Crash2EndsThroughTheCrashHandler)
{
    const std::string report = std::string(std::getenv("XDG_DATA_HOME")) + "/console-crash.txt";
    // The handler is installed inside the child process, so the signal handling of the test
    // program itself stays as it was.
    const auto crash = [&] {
        platform::installCrashHandler(report, [] {});
        console->executeCommand(u"crash2");
    };
    EXPECT_EXIT(crash(), ::testing::KilledBySignal(SIGABRT), "");
    // The parent reads the report after the child has died. rfind with position 0 can match at the
    // start alone, so this tests for a prefix.
    EXPECT_EQ(readFileBytes(report).rfind("Fatal signal: SIGABRT", 0), 0u);
}

}  // namespace

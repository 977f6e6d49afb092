/*
 * Feeds hand-made SDL events to a real AppWindow and compares what comes out of its hooks. Each
 * fixture test queues raw SDL_Event structures, calls pumpEvents with a JournalEvents, and
 * compares the journal as one string, which checks order, number and arguments of the calls
 * together. SetUp drains and clears what creating the window caused, so a journal holds only the
 * test's own events. The close signals are process-wide state, which their test saves and puts
 * back. The last test works without the fixture, because it watches when the windows themselves
 * start and stop SDL's video.
 */
#include "platform/AppWindow.h"

#include "platform/ProcessControl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>

namespace {

// Writes every event it gets as a line of text.
class JournalEvents : public platform::WindowEvents {
public:
    void focusGained() override { journal += "gained "; }
    void focusLost() override { journal += "lost "; }
    void closeRequested() override { journal += "close "; }
    void text(const char* utf8) override { journal += std::string("text:") + utf8 + " "; }
    void keyDown(int keyCode) override { journal += "key:" + std::to_string(keyCode) + " "; }
    void mouseButtonDown(int x, int y, int button) override { note("down", x, y, button); }
    void mouseButtonUp(int x, int y, int button) override { note("up", x, y, button); }
    void mouseMove(int x, int y) override { note("move", x, y); }
    void mouseWheel(int delta) override { journal += "wheel:" + std::to_string(delta) + " "; }
    void touchDown(const platform::TouchPoint& p) override { note("tdown", p.x, p.y, p.id); }
    void touchMove(const platform::TouchPoint& p) override { note("tmove", p.x, p.y, p.id); }
    void touchUp(const platform::TouchPoint& p) override { note("tup", p.x, p.y, p.id); }

    // Each entry ends in a space, so an expected string must end in one too. The text grows over
    // several pumpEvents calls until a test clears it.
    std::string journal;

private:
    // The default of -1 means "no third number". Button 0 must still be written, hence the test
    // for >= 0: note("down", 10, 20, 0) gives "down:10,20,0 ", while note("move", 30, 40) gives
    // "move:30,40 ".
    void note(const char* what, int x, int y, int extra = -1)
    {
        journal += std::string(what) + ":" + std::to_string(x) + "," + std::to_string(y);
        if (extra >= 0)
            journal += "," + std::to_string(extra);
        journal += " ";
    }
};

// The window on SDL's dummy display, which has no window manager.
class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        // The size of 100 by 100 is what the finger test counts on: a fraction of 0.25 becomes
        // pixel 25.
        window = platform::AppWindow::create("Zentharo", 50, 50, 100, 100, error);
        // A fatal failure here makes GoogleTest skip the test body, so the tests use window
        // without a null check.
        ASSERT_NE(window, nullptr) << error;
        // Creating a window can queue events of its own; they are pumped and forgotten before the
        // test starts.
        window->pumpEvents(events);
        events.journal.clear();
    }

    void TearDown() override
    {
        // The window goes before SDL does: its destructor must not run against an SDL that has
        // already shut down.
        window.reset();
        SDL_Quit();
    }

    // Queues the event only; SDL_PushEvent does not minimise or hide the real window. What
    // isInFront() answers afterwards therefore comes from the events the pump has seen.
    void pushWindowEvent(uint8_t what)
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window->handle());
        event.window.event = what;
        SDL_PushEvent(&event);
    }

    // The which argument names the mouse: 0 serves as an ordinary one, SDL_TOUCH_MOUSEID marks a
    // click that SDL made up from a touch.
    void pushButton(uint32_t type, uint32_t which, uint8_t button, int x, int y)
    {
        SDL_Event event = {};
        event.type = type;
        event.button.which = which;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    // SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels.
    // SDL_MOUSE_TOUCHID as the device marks a finger made up from the mouse.
    void pushFinger(uint32_t type, SDL_TouchID device, SDL_FingerID finger, float x, float y)
    {
        SDL_Event event = {};
        event.type = type;
        event.tfinger.touchId = device;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<platform::AppWindow> window;
    JournalEvents events;
};

// Four pushed events leave three entries: losing focus and being minimised in one pump count as a
// single "lost", restoring gives "gained", and hiding gives the second "lost".
TEST_F(AppWindowTest, AShownWindowWithoutAWindowManagerIsInFrontUntilMinimised)
{
    EXPECT_TRUE(window->isInFront());
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window->pumpEvents(events);
    EXPECT_FALSE(window->isInFront());
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window->pumpEvents(events);
    EXPECT_TRUE(window->isInFront());
    pushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    window->pumpEvents(events);
    EXPECT_EQ(events.journal, "lost gained lost ") << "nobody hands out focus here, so only showing counts";
}

TEST_F(AppWindowTest, TheCloseButtonTheQuitRequestAndTheCloseSignalsAllClose)
{
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    window->pumpEvents(events);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window->pumpEvents(events);
    EXPECT_EQ(events.journal, "close close ");

    struct sigaction previousTerm = {};
    struct sigaction previousInt = {};
    // With no new action given, sigaction only reads the current one. It has to be read before
    // installCloseSignals replaces it.
    sigaction(SIGTERM, nullptr, &previousTerm);
    sigaction(SIGINT, nullptr, &previousInt);
    platform::installCloseSignals();
    for (int signal : {SIGTERM, SIGINT}) {
        events.journal.clear();
        // raise runs the handler before it returns, so the next pump finds the signal. It must be
        // pumped before the loop raises another one, as a second signal that meets an untaken
        // first ends the program.
        std::raise(signal);
        window->pumpEvents(events);
        // The second pump proves that the first one took the signal; otherwise the journal would
        // read "close close ".
        window->pumpEvents(events);
        EXPECT_EQ(events.journal, "close ") << "once per signal";
    }
    // The rest of the test program ends on the signals again.
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGINT, &previousInt, nullptr);
}

// Left, right and middle arrive as 0, 1 and 2, which is not SDL's own numbering (1, 3 and 2). The
// press at 11,21 is dropped as made from touch, the one at 14,24 because the X1 button has no
// number here.
TEST_F(AppWindowTest, MouseEventsReachTheHooksButThoseMadeFromTouchDoNot)
{
    pushButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 10, 20);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 11, 21);
    pushButton(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_RIGHT, 12, 22);
    pushButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_MIDDLE, 13, 23);
    pushButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_X1, 14, 24);
    SDL_Event move = {};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 30;
    move.motion.y = 40;
    SDL_PushEvent(&move);
    move.motion.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&move);
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    // Two notches arrive as 240, so one notch counts 120. The flipped direction below turns the
    // sign round for the same y.
    wheel.wheel.y = 2;
    SDL_PushEvent(&wheel);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&wheel);
    window->pumpEvents(events);
    EXPECT_EQ(events.journal, "down:10,20,0 up:12,22,1 down:13,23,2 move:30,40 wheel:240 wheel:-240 ");
}

// Fractions are multiplied by the window's 100 pixels: 0.75 and 0.5 give 75,50. The far edge is
// not clamped, so 1.0 gives 100. The third number is the contact's small number 1, not SDL's
// finger id 7.
TEST_F(AppWindowTest, FingersArriveInWindowPixelsButThoseMadeFromTheMouseDoNot)
{
    pushFinger(SDL_FINGERDOWN, 1, 7, 0.5f, 0.25f);
    pushFinger(SDL_FINGERMOTION, 1, 7, 0.75f, 0.5f);
    pushFinger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 8, 0.1f, 0.1f);
    pushFinger(SDL_FINGERUP, 1, 7, 1.0f, 1.0f);
    window->pumpEvents(events);
    EXPECT_EQ(events.journal, "tdown:50,25,1 tmove:75,50,1 tup:100,100,1 ");
}

// SDL's finger ids are 64-bit and only unique per touch device; the engine's
// contacts take small numbers from 1 (0 is the mouse's contact, -1 a
// released one), the lowest free one for each new finger.
TEST_F(AppWindowTest, FingersGetTheLowestFreeSmallNumberWhileTheyTouch)
{
    // Its low 32 bits are 7, the id of the next finger, so cutting ids to 32 bits would merge the
    // two. The ids -1 and 0 further down are ordinary fingers as well and must not be taken for
    // "none".
    const SDL_FingerID wide = SDL_FingerID(0x100000007);
    pushFinger(SDL_FINGERDOWN, 1, wide, 0, 0);
    pushFinger(SDL_FINGERDOWN, 1, 7, 0, 0);
    pushFinger(SDL_FINGERDOWN, 1, -1, 0, 0);
    pushFinger(SDL_FINGERDOWN, 2, 7, 0, 0);
    pushFinger(SDL_FINGERUP, 1, 7, 0, 0);
    pushFinger(SDL_FINGERMOTION, 1, 7, 0, 0);
    pushFinger(SDL_FINGERDOWN, 1, 0, 0, 0);
    pushFinger(SDL_FINGERMOTION, 1, wide, 0, 0);
    window->pumpEvents(events);
    // The four presses take 1 to 4, the last one because device 2's finger 7 is not device 1's.
    // Lifting device 1's finger 7 frees 2, which finger 0 then gets, while the wide id still moves
    // as 1.
    EXPECT_EQ(events.journal, "tdown:0,0,1 tdown:0,0,2 tdown:0,0,3 tdown:0,0,4 tup:0,0,2 tdown:0,0,2 tmove:0,0,1 ")
        << "a lifted finger moves nothing";
}

TEST_F(AppWindowTest, TypedTextArrivesAsUtf8)
{
    SDL_Event text = {};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "a\xC3\xA9");
    SDL_PushEvent(&text);
    window->pumpEvents(events);
    EXPECT_EQ(events.journal, "text:a\xC3\xA9 ");
}

// A key's press reaches the hooks by its stored code, once: the system's
// repeats and keys without a code do not.
TEST_F(AppWindowTest, KeyPressesArriveByKeyCodeWithoutRepeats)
{
    // Fills in the scancode and leaves the key symbol at 0, so the expected codes can only come
    // from the scancode. F24 has no stored code and Space's second press is a repeat, which leaves
    // 57 and 1.
    const auto pushKey = [](SDL_Scancode scancode, uint8_t repeat) {
        SDL_Event key = {};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = scancode;
        key.key.repeat = repeat;
        SDL_PushEvent(&key);
    };
    pushKey(SDL_SCANCODE_SPACE, 0);
    pushKey(SDL_SCANCODE_SPACE, 1);
    pushKey(SDL_SCANCODE_F24, 0);
    pushKey(SDL_SCANCODE_ESCAPE, 0);
    window->pumpEvents(events);
    EXPECT_EQ(events.journal, "key:57 key:1 ");
}

// Every window holds the video subsystem while it lives: closing one leaves
// the others working, and the last one stops it.
TEST(AppWindowVideo, TheVideoSubsystemLastsAsLongAsAnyWindow)
{
    std::string error;
    auto first = platform::AppWindow::create("first", 0, 0, 100, 100, error);
    ASSERT_NE(first, nullptr) << error;
    auto second = platform::AppWindow::create("second", 0, 0, 100, 100, error);
    ASSERT_NE(second, nullptr) << error;

    first.reset();
    ASSERT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    JournalEvents events;
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(second->handle());
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    // SDL_PushEvent returns 1 only when the event was really queued, so this also shows that
    // events still work after the first window closed.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    second->pumpEvents(events);
    // Nothing cleared the journal after creation here, so the exact match also demands that
    // opening the windows told the hooks nothing.
    EXPECT_EQ(events.journal, "close ");

    // No fixture calls SDL_Quit in this test; destroying the last window has to stop video by
    // itself.
    second.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace

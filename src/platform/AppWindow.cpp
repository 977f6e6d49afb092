/*
 * Wraps the program's SDL window and turns SDL's events into calls on a WindowEvents listener.
 * Each pump first looks for a close signal and then drains SDL's queue through dispatch, which
 * hands window and finger events to helpers. Those keep the shown, minimised and focused flags and
 * the table of finger numbers, so isInFront is only as current as the last pump. The use of video
 * is claimed in create and given back in the destructor.
 */
#include "platform/AppWindow.h"

#include "platform/GlWindow.h"
#include "platform/KeyCodes.h"
#include "platform/ProcessControl.h"
#include "platform/WindowManager.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

int mouseButtonIndex(uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        // Buttons without a number for the listener, such as the side buttons, are dropped by
        // dispatch.
        return -1;
    }
}

}  // namespace

std::unique_ptr<AppWindow> AppWindow::create(const std::string& title, int x, int y, int width, int height,
                                             std::string& error)
{
    // Past this point, a failing way out has to give the video use back with stopUsingVideo.
    if (!useVideo(error))
        return nullptr;
    // SDL applies the OpenGL attributes when it creates a window, so they have to be set before
    // that.
    requestGlAttributes();
    SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window)
        window = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_SHOWN);
    if (!window) {
        // Copied before the video is stopped, because later SDL calls may replace the message.
        error = SDL_GetError();
        stopUsingVideo();
        return nullptr;
    }
    // SDL sends SDL_TEXTINPUT events only while text input is started.
    SDL_StartTextInput();
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<AppWindow>(new AppWindow(window, hasWindowManager(window)));
}

AppWindow::AppWindow(SDL_Window* window, bool bWindowManager) : window(window), bWindowManager(bWindowManager)
{
    // A window can start out minimised; reading the flag here makes isInFront right before the
    // first event.
    bMinimised = (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
}

AppWindow::~AppWindow()
{
    // The window has to go before the video system it belongs to.
    SDL_DestroyWindow(window);
    stopUsingVideo();
}

void AppWindow::pumpEvents(WindowEvents& events)
{
    if (takeCloseSignal())
        events.closeRequested();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        dispatch(event, events);
}

void AppWindow::dispatch(const SDL_Event& event, WindowEvents& events)
{
    switch (event.type) {
    case SDL_QUIT:
        events.closeRequested();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID == SDL_GetWindowID(window))
            dispatchWindowEvent(event, events);
        break;
    case SDL_TEXTINPUT:
        events.text(event.text.text);
        break;
    case SDL_KEYDOWN:
        // Only keyDown skips repeats: a held backspace or Enter goes on sending text below. A
        // scancode without a stored code gives 0 and is not reported.
        if (!event.key.repeat) {
            if (const int code = keyCodeFromScancode(int(event.key.keysym.scancode)))
                events.keyDown(code);
        }
        // Text input leaves out the editing keys that typing screens read as
        // characters, as the system's character messages give them.
        if (event.key.keysym.sym == SDLK_BACKSPACE)
            events.text("\b");
        else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
            events.text("\r");
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // The fingers arrive as touch events of their own.
        const int button = mouseButtonIndex(event.button.button);
        if (event.button.which == SDL_TOUCH_MOUSEID || button < 0)
            break;
        if (event.type == SDL_MOUSEBUTTONDOWN)
            events.mouseButtonDown(event.button.x, event.button.y, button);
        else
            events.mouseButtonUp(event.button.x, event.button.y, button);
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            events.mouseMove(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) {
            // A flipped wheel reports its direction reversed, so the sign is turned back: one
            // notch away from the user gives 120, two towards the user give -240.
            const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            events.mouseWheel(notches * 120);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // Touches that SDL makes up from the mouse are the mouse's.
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
            dispatchFinger(event, events);
        break;
    default:
        break;
    }
}

void AppWindow::dispatchFinger(const SDL_Event& event, WindowEvents& events)
{
    const int number = fingerNumber(event);
    // A move or lift of a finger whose press was not seen is dropped, so the listener gets no move
    // or up without a down.
    if (number == 0)
        return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // SDL gives finger positions as fractions of the window: 0.5 across a window 800 wide becomes
    // 400. The size is read for each event, so a resized window still scales correctly.
    const TouchPoint point{number, int(event.tfinger.x * float(width)), int(event.tfinger.y * float(height))};
    if (event.type == SDL_FINGERDOWN) {
        events.touchDown(point);
    } else if (event.type == SDL_FINGERMOTION) {
        events.touchMove(point);
    } else {
        // Frees the number for the next finger; the point was built earlier, so touchUp still
        // carries it.
        fingerNumbers.erase({event.tfinger.touchId, event.tfinger.fingerId});
        events.touchUp(point);
    }
}

int AppWindow::fingerNumber(const SDL_Event& event)
{
    // Both ids are needed, since two touch devices may use the same finger id.
    const std::pair<int64_t, int64_t> finger{event.tfinger.touchId, event.tfinger.fingerId};
    if (const auto found = fingerNumbers.find(finger); found != fingerNumbers.end())
        return found->second;
    if (event.type != SDL_FINGERDOWN)
        return 0;
    // The contacts compare these numbers, where 0 is the mouse's contact and
    // -1 a released one.
    int number = 1;
    // Finds the lowest free number: with 1 and 3 taken, the next finger gets 2.
    while (std::any_of(fingerNumbers.begin(), fingerNumbers.end(),
                       [number](const auto& entry) { return entry.second == number; }))
        ++number;
    fingerNumbers[finger] = number;
    return number;
}

void AppWindow::dispatchWindowEvent(const SDL_Event& event, WindowEvents& events)
{
    // Has to be read before the switch changes a flag, as reportFront compares the state before
    // and after.
    const bool bWasInFront = isInFront();
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        // By default SDL also sends SDL_QUIT when its last window is closed, so one click can
        // reach the listener as two close requests.
        events.closeRequested();
        return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        bFocused = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        bFocused = false;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        bMinimised = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    // A minimised window may come back straight to maximised, so this ends the minimised state
    // too.
    case SDL_WINDOWEVENT_MAXIMIZED:
        bMinimised = false;
        break;
    case SDL_WINDOWEVENT_SHOWN:
        bShown = true;
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        bShown = false;
        break;
    default:
        return;
    }
    reportFront(bWasInFront, events);
}

void AppWindow::reportFront(bool bWasInFront, WindowEvents& events) const
{
    // A changed flag need not change the answer: focus gained while the window is minimised
    // reports nothing, and the later restore then reports focusGained.
    if (isInFront() == bWasInFront)
        return;
    if (isInFront())
        events.focusGained();
    else
        events.focusLost();
}

void shutdownWindowSystem()
{
    // Ends all of SDL's subsystems at once, whatever claims on video are still counted.
    SDL_Quit();
}

}  // namespace platform

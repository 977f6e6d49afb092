#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

struct SDL_Window;
union SDL_Event;

namespace platform {

// One finger on a touch screen, in window pixels. The id is a small number
// from 1 that the finger keeps while it touches; a lifted finger's number is
// handed to the next new one.
struct TouchPoint {
    int id = 0;
    int x = 0;
    int y = 0;
};

// What the main window reports between frames. Positions are window pixels.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;

    // The window came to the front (it has the input focus, or nothing on the
    // display could take it away) or left it (focus lost, minimised, hidden).
    virtual void focusGained() = 0;
    virtual void focusLost() = 0;
    // The window's close button, the desktop's quit request, SIGTERM or SIGINT.
    virtual void closeRequested() = 0;
    // Typed text, UTF-8; backspace and Enter come as "\b" and "\r".
    virtual void text(const char* utf8) = 0;
    // A key went down (not the system's repeats), by stored key code
    // (1-255). The keyboard is polled once a frame; this tells of a key that
    // is pressed and released again before the poll.
    virtual void keyDown(int keyCode) = 0;
    // Buttons 0 left, 1 right, 2 middle.
    virtual void mouseButtonDown(int x, int y, int button) = 0;
    virtual void mouseButtonUp(int x, int y, int button) = 0;
    virtual void mouseMove(int x, int y) = 0;
    // 120 per notch, positive away from the user.
    virtual void mouseWheel(int delta) = 0;
    virtual void touchDown(const TouchPoint& point) = 0;
    virtual void touchMove(const TouchPoint& point) = 0;
    virtual void touchUp(const TouchPoint& point) = 0;
};

// The program's one window and its event pump.
class AppWindow {
public:
    // Null (with the reason in `error`) when no window can be made. The
    // window is made for OpenGL when the video driver offers it, so that the
    // graphics device can draw into it.
    static std::unique_ptr<AppWindow> create(const std::string& title, int x, int y, int width, int height,
                                             std::string& error);
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    // Hands every waiting event to `events`, the close signals included.
    void pumpEvents(WindowEvents& events);
    // The window is the one the user works with. Without a window manager
    // nobody ever hands out the focus, so there a shown window that is not
    // minimised counts as in front.
    bool isInFront() const { return bShown && !bMinimised && (bFocused || !bWindowManager); }

    SDL_Window* handle() const { return window; }

private:
    AppWindow(SDL_Window* window, bool bWindowManager);
    void dispatch(const SDL_Event& event, WindowEvents& events);
    void dispatchWindowEvent(const SDL_Event& event, WindowEvents& events);
    // Reports the change of isInFront made by a window event, if any.
    void reportFront(bool bWasInFront, WindowEvents& events) const;
    void dispatchFinger(const SDL_Event& event, WindowEvents& events);
    // The finger's number, given out on its press; 0 for a finger that is
    // not down.
    int fingerNumber(const SDL_Event& event);

    SDL_Window* window;
    const bool bWindowManager;
    bool bShown = true;
    bool bMinimised = false;
    bool bFocused = false;
    // The fingers down, by touch device and SDL finger id.
    std::map<std::pair<int64_t, int64_t>, int> fingerNumbers;
};

// Shuts SDL down once the program's last window is gone.
void shutdownWindowSystem();

}  // namespace platform

/*
 * Switches an SDL window between windowed and full screen, also where no window manager runs. The
 * switch to full screen first asks whether somebody manages the windows; on X11 a property of the
 * root window tells, and other video systems known to SDL count as managed. With a manager it
 * picks a display mode and requests full screen, without one it places and sizes the plain window
 * itself.
 */
#include "platform/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

namespace {

// A window manager that follows the desktop conventions names its check
// window on the root window.
bool x11HasWindowManager(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int result = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &remaining, &data);
    // A missing property is also reported as Success, with the type None, so type and count must
    // be checked too.
    const bool bFound = result == Success && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return bFound;
}

bool coverDisplay(SDL_Window* window, int width, int height)
{
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0)
        return false;
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, width, height);
    return true;
}

}  // namespace

bool hasWindowManager(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout of the structure the caller uses, so it must be
    // filled in before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info))
        return false;
    if (info.subsystem == SDL_SYSWM_X11)
        return x11HasWindowManager(info.info.x11.display);
    return info.subsystem != SDL_SYSWM_UNKNOWN;
}

bool setWindowFullScreen(SDL_Window* window, bool bFullScreen, int width, int height)
{
    if (!bFullScreen) {
        const bool ok = SDL_SetWindowFullscreen(window, 0) == 0;
        SDL_SetWindowSize(window, width, height);
        return ok;
    }
    if (!hasWindowManager(window))
        return coverDisplay(window, width, height);
    SDL_DisplayMode mode{};
    const SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, width, height, 0, nullptr};
    bool ok = true;
    // The mode is chosen before the switch that uses it. When no mode is large enough, SDL returns
    // null and the window's present mode stays.
    if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(window), &wanted, &mode))
        ok = SDL_SetWindowDisplayMode(window, &mode) == 0;
    return ok && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
}

}  // namespace platform

#pragma once

struct SDL_Window;

namespace platform {

// Whether somebody manages the windows: hands out the focus and acts on
// full-screen requests. The drivers without a desktop (dummy, offscreen) and
// a bare X server have nobody.
bool hasWindowManager(SDL_Window* window);

// Full screen at the display mode closest to the size, or back to a window
// of that size. Without a window manager nobody would act on the request
// and the window would keep its size, so there the window itself covers the
// display from its corner, at the size asked.
bool setWindowFullScreen(SDL_Window* window, bool bFullScreen, int width, int height);

}  // namespace platform

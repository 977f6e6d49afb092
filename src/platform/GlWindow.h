#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

// SDL counts the users of its video subsystem: every window holds one use
// from its making to its end, so that the subsystem stops with the last
// window of the program and not under a window that another part still
// has. False, with the reason, when the subsystem cannot start.
bool useVideo(std::string& error);
void stopUsingVideo();

// Asks SDL for the OpenGL context the engine draws with (3.3 core, double
// buffered, no depth buffer); windows and contexts made afterwards get it.
void requestGlAttributes();

// Once a context exists, keeps the GL driver it loaded in memory for the rest
// of the program. The driver would be unloaded with the last window and
// loaded again with the next, and a leak check at exit would walk the
// unloaded driver's stale thread-local block and meet frames without a name.
void keepGlDriverLoaded();

// An SDL window with an OpenGL 3.3 core context made current on it.
class GlWindow {
public:
    // Null (with the reason in `error`) when no window or context can be made.
    static std::unique_ptr<GlWindow> create(const std::string& title, int width, int height, bool bHidden,
                                            std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    void swap();
    bool setVSync(bool bEnabled);
    void drawableSize(int& width, int& height) const;
    SDL_Window* handle() const { return window; }

private:
    GlWindow(SDL_Window* window, void* context) : window(window), context(context) {}

    SDL_Window* window;
    void* context;
};

}  // namespace platform

/*
 * Makes and destroys SDL windows with an OpenGL context, and counts their use of the video
 * subsystem. create() takes one use, sets the attributes, then makes the window and its context;
 * the destructor undoes this in reverse. A failed step gives back what the earlier ones took.
 */
#include "platform/GlWindow.h"

#include "platform/SdlSubsystem.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace platform {

bool useVideo(std::string& error)
{
    if (startSdlSubsystems(SDL_INIT_VIDEO))
        return true;
    error = SDL_GetError();
    return false;
}

void stopUsingVideo()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void requestGlAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

void keepGlDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            const size_t length = name ? std::strlen(name) : 0;
            // The suffix has 7 characters, so the length check keeps the pointer arithmetic inside
            // the name. The open call loads nothing new: it only marks a library already in memory
            // as never to be unloaded.
            if (length > 7 && std::strstr(name, "/dri/") && std::strcmp(name + length - 7, "_dri.so") == 0)
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero continues the walk over the loaded libraries.
            return 0;
        },
        nullptr);
}

std::unique_ptr<GlWindow> GlWindow::create(const std::string& title, int width, int height, bool bHidden,
                                           std::string& error)
{
    if (!useVideo(error))
        return nullptr;
    // The attributes must be set before the window is made, since SDL picks its pixel format from
    // them.
    requestGlAttributes();
    const Uint32 flags = SDL_WINDOW_OPENGL | (bHidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        error = SDL_GetError();
        stopUsingVideo();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // Read before the cleanup, whose SDL calls could replace the message.
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        stopUsingVideo();
        return nullptr;
    }
    keepGlDriverLoaded();
    return std::unique_ptr<GlWindow>(new GlWindow(window, context));
}

GlWindow::~GlWindow()
{
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    stopUsingVideo();
}

void GlWindow::swap()
{
    SDL_GL_SwapWindow(window);
}

bool GlWindow::setVSync(bool bEnabled)
{
    // The interval applies to the current context; false means the driver refused it.
    return SDL_GL_SetSwapInterval(bEnabled ? 1 : 0) == 0;
}

void GlWindow::drawableSize(int& width, int& height) const
{
    SDL_GL_GetDrawableSize(window, &width, &height);
}

}  // namespace platform

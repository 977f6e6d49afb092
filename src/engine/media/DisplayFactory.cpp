/*
 * Chooses the display backend: OpenGL for a window that supports it, the null display otherwise.
 */
#include "engine/media/DisplayFactory.h"

#include "engine/media/NullDisplay.h"
#include "engine/media/opengl/SdlGlDisplay.h"

std::unique_ptr<DisplayBackend> createDisplayBackend(SDL_Window* window)
{
    if (window && SdlGlDisplay::isOpenGlWindow(window))
        return std::make_unique<SdlGlDisplay>(window);
    return std::make_unique<NullDisplay>();
}

/*
 * Ties an SDL window to a GL context and the render device that draws in it, and answers questions
 * about the display. createDevice makes the context, applies the window mode and then builds the
 * device, which needs that context; resetDevice changes mode and size while keeping both.
 * releaseDevice takes them down in the opposite order and is also run by the destructor. The
 * window comes from outside, must outlive this object and is not destroyed here.
 */
#include "engine/media/opengl/SdlGlDisplay.h"

#include "engine/base/FormatString.h"
#include "engine/base/StringUtil.h"
#include "engine/media/DisplayFormat.h"
#include "platform/GlWindow.h"
#include "platform/WindowManager.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace {

// Formats without a counterpart here become FORMAT_UNKNOWN.
int formatOf(Uint32 sdlFormat)
{
    switch (sdlFormat) {
    case SDL_PIXELFORMAT_RGB888: return FORMAT_X8R8G8B8;
    case SDL_PIXELFORMAT_ARGB8888: return FORMAT_A8R8G8B8;
    case SDL_PIXELFORMAT_RGB565: return FORMAT_R5G6B5;
    case SDL_PIXELFORMAT_RGB555: return FORMAT_X1R5G5B5;
    default: return FORMAT_UNKNOWN;
    }
}

// glGetString returns null on an error, which becomes an empty text.
std::u16string glText(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text ? widen(reinterpret_cast<const char*>(text)) : u"";
}

}  // namespace

bool SdlGlDisplay::isOpenGlWindow(SDL_Window* window)
{
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) != 0;
}

SdlGlDisplay::SdlGlDisplay(SDL_Window* window) : window(window)
{
}

SdlGlDisplay::~SdlGlDisplay()
{
    releaseDevice();
}

std::vector<DisplayMode> SdlGlDisplay::adapterModes(int format)
{
    std::vector<DisplayMode> modes;
    // Asks about display 0, as do desktopMode and workArea. SDL reports a failure as a negative
    // count, which leaves the list empty.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && formatOf(mode.format) == format)
            modes.push_back({mode.w, mode.h, format, mode.refresh_rate});
    }
    return modes;
}

bool SdlGlDisplay::desktopMode(DisplayMode& result)
{
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    result = {mode.w, mode.h, formatOf(mode.format), mode.refresh_rate};
    return true;
}

bool SdlGlDisplay::workArea(ScreenArea& area)
{
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0)
        return false;
    // Turns a size into far edges: bounds at y = 25 with height 1055 end at 1080.
    area = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    return true;
}

std::vector<std::u16string> SdlGlDisplay::adapterReport()
{
    // The GL texts describe the context that is current at the call.
    return {u"Adapter information:",
            formatString(u"%s: %s", u"Driver", widen(SDL_GetCurrentVideoDriver())),
            formatString(u"%s: %s", u"Description", glText(GL_RENDERER)),
            formatString(u"%s: %s", u"Vendor", glText(GL_VENDOR)),
            formatString(u"%s: %s", u"Version", glText(GL_VERSION)),
            formatString(u"%s: %s", u"ShadingLanguage", glText(GL_SHADING_LANGUAGE_VERSION))};
}

std::vector<std::u16string> SdlGlDisplay::capabilityReport()
{
    const auto number = [](const char16_t* name, GLenum limit) {
        GLint value = 0;
        glGetIntegerv(limit, &value);
        return formatString(u"\t%s: %u", name, unsigned(value));
    };
    return {number(u"MaxTextureWidth", GL_MAX_TEXTURE_SIZE), number(u"MaxTextureHeight", GL_MAX_TEXTURE_SIZE),
            number(u"MaxViewportDims", GL_MAX_VIEWPORT_DIMS), number(u"MaxSimultaneousTextures", GL_MAX_TEXTURE_IMAGE_UNITS),
            number(u"MaxVertexAttribs", GL_MAX_VERTEX_ATTRIBS)};
}

bool SdlGlDisplay::createDevice(const Presentation& presentation, std::u16string& error)
{
    // SDL reads the GL attributes when it creates a context, so they are requested first.
    platform::requestGlAttributes();
    // SDL also makes the new context current, as the GlRenderDevice constructor requires.
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = widen(SDL_GetError());
        return false;
    }
    platform::keepGlDriverLoaded();
    // The result is not used: a refused window mode does not make the creation fail.
    applyPresentation(presentation);
    renderDevice = std::make_unique<GlRenderDevice>(presentation.width, presentation.height);
    return true;
}

bool SdlGlDisplay::applyPresentation(const Presentation& presentation)
{
    // A refused mode is reported through the result, but the swap interval is set all the same.
    const bool ok =
        platform::setWindowFullScreen(window, presentation.bFullScreen, presentation.width, presentation.height);
    // In a window the picture follows the display's own refresh, as it always
    // has; in full screen only when asked.
    SDL_GL_SetSwapInterval(!presentation.bFullScreen || presentation.bVSync ? 1 : 0);
    return ok;
}

bool SdlGlDisplay::resetDevice(const Presentation& presentation)
{
    if (!renderDevice)
        return false;
    // The context survives a change of mode, so textures and shaders are kept and the device just
    // learns its new size. Without a device there is nothing to reset.
    const bool ok = applyPresentation(presentation);
    renderDevice->setBackBufferSize(presentation.width, presentation.height);
    return ok;
}

void SdlGlDisplay::placeWindow(const Presentation& presentation)
{
    SDL_SetWindowBordered(window, presentation.bFullScreen ? SDL_FALSE : SDL_TRUE);
    if (!presentation.bFullScreen)
        SDL_SetWindowPosition(window, presentation.windowLeft, presentation.windowTop);
    // Brings the window back from a minimized or maximized state before it is shown.
    SDL_RestoreWindow(window);
    SDL_ShowWindow(window);
}

// Not every display lets the ramp be set; the picture then keeps the
// display's own gamma.
void SdlGlDisplay::setGammaRamp(const std::array<uint16_t, 256>& ramp)
{
    SDL_SetWindowGammaRamp(window, ramp.data(), ramp.data(), ramp.data());
}

bool SdlGlDisplay::present()
{
    SDL_GL_SwapWindow(window);
    // GL holds an error until it is asked for, so a false result may stem from any GL call since
    // the last check, not just from the swap.
    return glGetError() == GL_NO_ERROR;
}

void SdlGlDisplay::releaseDevice()
{
    // The device's destructor deletes its GL objects, so it has to run while the context still
    // exists.
    renderDevice.reset();
    if (context) {
        SDL_GL_DeleteContext(context);
        // Cleared so that a second call, such as the destructor's after an explicit release, does
        // not delete the context again.
        context = nullptr;
    }
    // SDL's desktop full screen flag contains this bit, so both kinds of full screen are left
    // here.
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN))
        SDL_SetWindowFullscreen(window, 0);
}

#pragma once

#include "engine/base/MemoryIniFile.h"
#include "engine/media/NullDisplay.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/opengl/GlRenderDevice.h"
#include "platform/GlWindow.h"

#include <cstdlib>
#include <memory>
#include <string>

// The null display's modes with the drawing of the OpenGL device in a hidden
// window (800 x 480 unless asked otherwise), for tests, benchmarks and
// pictures that need real pixels. It needs an X display (Xvfb in the test
// runs).
class GlTestDisplay : public NullDisplay {
public:
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 480;

    // Null, with the reason, when no window can be opened.
    static std::unique_ptr<GlTestDisplay> open(std::string& error, int width = WIDTH, int height = HEIGHT)
    {
        if (!std::getenv("DISPLAY")) {
            error = "no display";
            return nullptr;
        }
        setenv("SDL_VIDEODRIVER", "x11", 1);
        auto display = std::unique_ptr<GlTestDisplay>(new GlTestDisplay);
        display->window = platform::GlWindow::create("test", width, height, true, error);
        if (!display->window)
            return nullptr;
        display->window->setVSync(false);
        display->gl = std::make_unique<GlRenderDevice>(width, height);
        display->modes = {{width, height, 22, 60}};
        return display;
    }

    // A graphics device that draws into such a window, in the display's
    // mode; the settings must outlive it. Null, with the reason, when no
    // window can be opened.
    static std::unique_ptr<OxaGraphics> openGraphics(MemoryIniFile& settings, std::string& error, int width = WIDTH,
                                                     int height = HEIGHT)
    {
        auto display = open(error, width, height);
        if (!display)
            return nullptr;
        settings.setInt(width, u"OxaGraphics", u"videoModeWidth");
        settings.setInt(height, u"OxaGraphics", u"videoModeHeight");
        settings.setBool(false, u"OxaGraphics", u"bFullScreen");
        return std::make_unique<OxaGraphics>(settings, std::move(display), true);
    }

    ~GlTestDisplay() override
    {
        gl.reset();
        window.reset();
        // Windows made later in the same program are headless again.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }

    RenderDevice& device() override { return *gl; }

    std::unique_ptr<platform::GlWindow> window;
    std::unique_ptr<GlRenderDevice> gl;

private:
    GlTestDisplay() = default;
};

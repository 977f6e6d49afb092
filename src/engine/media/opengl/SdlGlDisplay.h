/*
 * Declares a display backend that joins an SDL window to an OpenGL context and a render device.
 * Callers work through the DisplayBackend interface: queries about modes and capabilities, then
 * creating, resetting, presenting and releasing the device. The object owns the render device,
 * while the window comes from outside as a plain pointer.
 */
#pragma once

#include "engine/media/DisplayBackend.h"
#include "engine/media/opengl/GlRenderDevice.h"

#include <memory>

struct SDL_Window;

// The display of the program's SDL window (made with SDL_WINDOW_OPENGL),
// drawn through an OpenGL 3.3 context.
class SdlGlDisplay : public DisplayBackend {
public:
    explicit SdlGlDisplay(SDL_Window* window);
    ~SdlGlDisplay() override;

    // True for a window made with SDL_WINDOW_OPENGL.
    static bool isOpenGlWindow(SDL_Window* window);

    std::vector<DisplayMode> adapterModes(int format) override;
    bool desktopMode(DisplayMode& mode) override;
    bool workArea(ScreenArea& area) override;
    std::vector<std::u16string> adapterReport() override;
    std::vector<std::u16string> capabilityReport() override;
    bool createDevice(const Presentation& presentation, std::u16string& error) override;
    bool resetDevice(const Presentation& presentation) override;
    void placeWindow(const Presentation& presentation) override;
    void setGammaRamp(const std::array<uint16_t, 256>& ramp) override;
    bool present() override;
    RenderDevice& device() override { return *renderDevice; }
    void releaseDevice() override;

private:
    bool applyPresentation(const Presentation& presentation);

    SDL_Window* window;
    void* context = nullptr;
    // Starts out null, and device() dereferences it without a check, so a device must exist before
    // that call.
    std::unique_ptr<GlRenderDevice> renderDevice;
};

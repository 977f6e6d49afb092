#pragma once

#include "engine/media/RenderDevice.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct DisplayMode {
    int width = 0;
    int height = 0;
    int format = 0;
    int refreshRate = 0;
};

// A presentation of the picture: the back buffer's size and format, full
// screen or in a window (placed at left, top), and whether presenting waits
// for the vertical blank.
struct Presentation {
    bool bFullScreen = false;
    int width = 0;
    int height = 0;
    int format = 0;
    bool bVSync = false;
    int windowLeft = 0;
    int windowTop = 0;
};

struct ScreenArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What the graphics device needs of the display: the adapter's modes, the
// desktop, and a drawing device in the program's window.
class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    virtual std::vector<DisplayMode> adapterModes(int format) = 0;
    virtual bool desktopMode(DisplayMode& mode) = 0;
    // The desktop without its panels; false when it cannot be told.
    virtual bool workArea(ScreenArea& area) = 0;
    // Lines that describe the adapter and what it can do, for the log.
    virtual std::vector<std::u16string> adapterReport() = 0;
    virtual std::vector<std::u16string> capabilityReport() = 0;

    // Makes the device with the presentation; false with a reason when it
    // cannot be made.
    virtual bool createDevice(const Presentation& presentation, std::u16string& error) = 0;
    // Applies a new presentation to the device; false when that fails.
    virtual bool resetDevice(const Presentation& presentation) = 0;
    virtual void placeWindow(const Presentation& presentation) = 0;
    // The display's gamma: one ramp of 256 levels (0 to 65535) for each of
    // red, green and blue.
    virtual void setGammaRamp(const std::array<uint16_t, 256>& ramp) = 0;
    // The back buffer on the screen; false when that failed.
    virtual bool present() = 0;
    virtual RenderDevice& device() = 0;
    virtual void releaseDevice() = 0;
};

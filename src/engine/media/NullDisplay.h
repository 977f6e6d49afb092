/*
 * Declares a display whose answers are set through public fields and whose calls can be inspected
 * afterwards. A caller fills in the modes and flags first, runs the code that uses the display,
 * then reads the recorded presentations, gamma ramps and present count.
 */
#pragma once

#include "engine/media/DisplayBackend.h"
#include "engine/media/RecordingRenderDevice.h"

// A display without a screen: the modes, desktop and work area it is given,
// and a recording device. Headless runs and tests use it.
class NullDisplay : public DisplayBackend {
public:
    std::vector<DisplayMode> adapterModes(int format) override;
    bool desktopMode(DisplayMode& mode) override;
    bool workArea(ScreenArea& area) override;
    std::vector<std::u16string> adapterReport() override;
    std::vector<std::u16string> capabilityReport() override;
    bool createDevice(const Presentation& presentation, std::u16string& error) override;
    bool resetDevice(const Presentation& presentation) override;
    void placeWindow(const Presentation& presentation) override;
    void setGammaRamp(const std::array<uint16_t, 256>& ramp) override { gammaRamps.push_back(ramp); }
    bool present() override;
    RenderDevice& device() override { return recorder; }
    // Only the flag changes: the recorder is a member, so it and what it holds outlive the
    // release.
    void releaseDevice() override { bDevice = false; }

    std::vector<DisplayMode> modes;
    DisplayMode desktop{1920, 1080, 22, 60};
    ScreenArea area{0, 0, 1920, 1040};
    bool bWorkArea = true;
    // Makes resetDevice report failure for as long as it is set; createDevice ignores it.
    bool bFailReset = false;
    bool bDevice = false;
    // Creations and resets share this list, in call order.
    std::vector<Presentation> presentations;
    Presentation placed;
    std::vector<std::array<uint16_t, 256>> gammaRamps;
    int presents = 0;
    RecordingRenderDevice recorder;
};

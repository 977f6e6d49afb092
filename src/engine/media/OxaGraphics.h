#pragma once

#include "engine/base/ErrorManager.h"
#include "engine/base/Vec3.h"
#include "engine/media/DisplayBackend.h"
#include "engine/media/MemoryImageFile.h"
#include "engine/object/OxaBase.h"
#include "engine/object/RuntimeClass.h"

#include <memory>
#include <string>

class MemoryIniFile;

// One entry of the adapter's mode list.
class VideoMode : public OxaBase {
public:
    VideoMode(int width, int height);
    // "%dx%d", with " (%d:%d)" when the shape has a common name.
    std::u16string toString() const;

    int width;
    int height;
    int aspectX;
    int aspectY;
};

// The display of the program window: the virtual screen of 800 x 480 units
// shown in the configured mode, letterboxed or pillarboxed where the shapes
// differ too much, with the device's fixed render states.
class OxaGraphics : public RuntimeObject, public CrashDisplay {
public:
    OXA_DECLARE_CLASS()

    // The height of the virtual screen, which the game's layouts assume.
    static constexpr int VIRTUAL_HEIGHT = 480;

    OxaGraphics(MemoryIniFile& settings, std::unique_ptr<DisplayBackend> display, bool bReleaseMode);
    ~OxaGraphics() override;

    virtual void onOXAmodeChange(int, int) {}

    void saveConfiguration();
    void addVideoMode(int width, int height);
    void calcClosestMatchParameters(bool fullScreen, int width, int height);
    Presentation buildPresentParameters();
    void setWindowPlacement();
    // In full screen, the display's identity gamma.
    void resetGammaRamp();
    Vec3 windowToVirtual(float x, float y, float z) const;

    bool restorePresentation(bool reset);
    void changePresentationParameters(int width, int height, bool fullScreen, bool allowLetterbox,
                                      bool bilinearFilter, bool vSync);
    void setGlobalRenderState();
    void beginFrame();
    void flip();

    std::unique_ptr<MemoryImageFile> captureBackBuffer();
    // Writes the back buffer; the type follows the name (".tga" with an alpha
    // channel from the root's silhouette, ".bmp", ".jpg" at quality 60).
    void saveScreenshot(OxaBase* root, const std::u16string& fileName);

    RenderDevice& device() { return display->device(); }
    bool hasDevice() const { return bDevice; }
    // The fatal-error path: a picture of the last frame, then back to a
    // window and the device let go.
    void saveCrashScreenshot(const std::u16string& path) override { saveScreenshot(nullptr, path); }
    void leaveFullScreenAndRelease() override;

    Vec3 pixelScale;
    Vec3 texelAlignment{0.5f, -0.5f, 0};
    bool bFullScreen = true;
    bool bBilinearFilter = true;
    bool bUseVSync = false;
    bool bEnableFontCache = true;
    bool bUseHardwareTL = true;
    bool bSimulate256x256TextureHW = true;
    int virtualWidth = 800;
    int virtualHeight = VIRTUAL_HEIGHT;
    int videoModeWidth = -1;
    int videoModeHeight = -1;
    int viewportWidth = 0;
    int viewportHeight = 0;
    int backBufferBits = 0;
    float virtualAspect = 0;
    float viewportAspect = 0;
    bool bSilhouetteMode = false;
    bool bTextShadows = false;
    OxaBase videoModes;
    int viewportLeft = 0;
    int viewportTop = 0;
    int viewportBottom = 0;
    int viewportRight = 0;
    bool bAllowLetterbox = true;
    int backBufferWidth = 0;
    int backBufferHeight = 0;
    DisplayMode desktopMode;
    ScreenArea workArea;
    int backBufferFormat = 0;

private:
    // The presentation in force: back buffer, format, and the window centred
    // in the work area's size.
    Presentation currentPresentation() const;
    void readSettings();
    void useDesktopSizeWhereAsked();
    void logTextureMemory();
    void logReports();
    void collectModes();
    void chooseViewport();

    MemoryIniFile& settings;
    std::unique_ptr<DisplayBackend> display;
    bool bReleaseMode;
    bool bDevice = false;
};

/*
 * Turns the stored display settings into a working device and keeps the back buffer, window,
 * viewport and render states in step with them. A mode is chosen in one chain:
 * buildPresentParameters calls calcClosestMatchParameters, which picks the back buffer size and
 * lets chooseViewport fit the 5:3 virtual screen into it; restorePresentation then derives the
 * pixel scale and applies states and window. These steps hand their results on through member
 * fields, so a later one relies on the earlier ones having run. Screenshots read the back buffer
 * after flushing the shared vertex batch.
 */
#include "engine/media/OxaGraphics.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/Logger.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/SystemUtil.h"
#include "engine/media/DisplayFormat.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/VertexBatch.h"
#include "engine/object/ChildIterator.h"

#include <algorithm>
#include <array>
#include <cmath>

OXA_REGISTER_CLASS_NO_FACTORY(OxaGraphics, OxaGraphics);

namespace {

// Read and written under the same name; renaming it would cut users off from their stored
// settings.
constexpr const char16_t* SECTION = u"OxaGraphics";

int evenDown(int value)
{
    // Clears the lowest bit: 615 becomes 614. Negative values move away from zero, so -1 becomes
    // -2.
    return value & ~1;
}

// Shapes with a common name, tested in this order.
struct Ratio {
    float value;
    int x;
    int y;
};
// The values are cut to two decimals, and the tolerance of 0.01 in VideoMode makes up for it:
// 1920x1080 gives 1.7778, which is 0.0078 from 1.77. Neighbours lie at least 0.06 apart, so a
// shape can match one entry at most.
constexpr Ratio ratios[] = {{1.25f, 5, 4}, {1.33f, 4, 3}, {1.5f, 3, 2}, {1.6f, 16, 10}, {1.66f, 5, 3}, {1.77f, 16, 9}};

}  // namespace

// The aspect starts out as the plain size, and that is what stays when no shape matches; toString
// relies on it. The height must not be zero.
VideoMode::VideoMode(int width, int height) : width(width), height(height), aspectX(width), aspectY(height)
{
    const float r = float(width) / float(height);
    for (const Ratio& ratio : ratios) {
        if (std::fabs(r - ratio.value) < 0.01f) {
            aspectX = ratio.x;
            aspectY = ratio.y;
            return;
        }
    }
    // Catches whole-number shapes that the table lacks, such as 2560x1280 as 2:1.
    const int whole = width / height;
    if (std::fabs(r - float(whole)) < 0.01f) {
        aspectX = whole;
        aspectY = 1;
    }
}

std::u16string VideoMode::toString() const
{
    // An aspect equal to the width means that the constructor found no short shape, so there is
    // nothing to add in brackets.
    if (aspectX == width)
        return formatString(u"%dx%d", width, height);
    return formatString(u"%dx%d (%d:%d)", width, height, aspectX, aspectY);
}

OxaGraphics::OxaGraphics(MemoryIniFile& settings, std::unique_ptr<DisplayBackend> display, bool bReleaseMode)
    : settings(settings), display(std::move(display)), bReleaseMode(bReleaseMode)
{
    constexpr auto function = u"OxaGraphics::OxaGraphics";
    oxaLog(function, u"Starting...");
    readSettings();
    // 480 / 800 = 0.6, height over width. It must be set before a size is chosen, because window
    // heights and the viewport are derived from it.
    virtualAspect = float(virtualHeight) / float(virtualWidth);
    collectModes();
    oxaLog(function, bUseHardwareTL ? u"Using hardware T&L." : u"Hardware T&L is not available (or disabled).");

    // The member needs this-> here: the parameter of the same name has been moved from and is
    // null.
    if (!this->display->desktopMode(desktopMode))
        OXA_FATAL(u"Could not read the desktop display mode.");
    oxaLog(function, u"Desktop resolution is %dx%d %s @ %d Hz.", desktopMode.width, desktopMode.height,
           formatName(desktopMode.format), desktopMode.refreshRate);
    useDesktopSizeWhereAsked();
    // Comes after the stored size was settled, so that it overrides it. The values land in the
    // ordinary fields, and saveConfiguration would store them like any others.
    if (hasCommandLineParameter(u"-safe")) {
        videoModeWidth = 800;
        videoModeHeight = 600;
        bFullScreen = false;
    }
    // Without a work area the whole desktop counts as available.
    if (!this->display->workArea(workArea))
        workArea = {0, 0, desktopMode.width, desktopMode.height};

    std::u16string error;
    if (!this->display->createDevice(buildPresentParameters(), error))
        OXA_FATAL(u"Could not create the graphics device: %s", error);
    bDevice = true;
    // The device describes itself only once it exists.
    logReports();
    logTextureMemory();
    resetGammaRamp();
    ErrorManager::setCrashDisplay(this);
    // The device was just created with these parameters, so no reset is needed; this call only
    // sets the pixel scale, the render states and the window.
    restorePresentation(false);
    oxaLog(function, u"Started.");
}

OxaGraphics::~OxaGraphics()
{
    // Another display may have been registered since; only its own registration is withdrawn.
    if (ErrorManager::getCrashDisplay() == this)
        ErrorManager::setCrashDisplay(nullptr);
    if (bDevice && bFullScreen) {
        // Cleared before the reset, because buildPresentParameters reads this flag to decide
        // between window and full screen.
        bFullScreen = false;
        restorePresentation(true);
    }
    display->releaseDevice();
}

void OxaGraphics::readSettings()
{
    videoModeWidth = settings.readInt(SECTION, u"videoModeWidth", -1);
    videoModeHeight = settings.readInt(SECTION, u"videoModeHeight", -1);
    texelAlignment.x = float(settings.readDouble(SECTION, u"texelAlignment.x", 0.5));
    texelAlignment.y = float(settings.readDouble(SECTION, u"texelAlignment.y", -0.5));
    texelAlignment.z = float(settings.readDouble(SECTION, u"texelAlignment.z", 0));
    bFullScreen = settings.readBool(SECTION, u"bFullScreen", true);
    bBilinearFilter = settings.readBool(SECTION, u"bBilinearFilter", true);
    bUseHardwareTL = settings.readBool(SECTION, u"bUseHardwareTL", true);
    bUseVSync = settings.readBool(SECTION, u"bUseVSync", false);
    bEnableFontCache = settings.readBool(SECTION, u"bEnableFontCache", true);
    bSimulate256x256TextureHW = settings.readBool(SECTION, u"bSimulate256x256TextureHW", true);
    bAllowLetterbox = settings.readBool(SECTION, u"bAllowLetterbox", true);
}

// -1 asks for the desktop size. So does a width whose window would have no
// pixels at all (the window's height is the width's share, and both round
// down to even numbers): a 0 from a damaged file would otherwise open an
// empty window and be saved back, so that no later start showed anything.
void OxaGraphics::useDesktopSizeWhereAsked()
{
    // The smallest width that passes is 4: int(4 * 0.6) = 2 gives a height of 2, while a width of
    // 3 gives int(1.8) = 1, which rounds down to 0.
    const bool bEmptyWindow =
        evenDown(videoModeWidth) <= 0 || evenDown(int(float(videoModeWidth) * virtualAspect)) <= 0;
    if (videoModeWidth < 0 || bEmptyWindow)
        videoModeWidth = desktopMode.width;
    // Only a negative height is replaced. In a window the height is not used, and in full screen
    // one too small for every mode leads to the smallest mode.
    if (videoModeHeight < 0)
        videoModeHeight = desktopMode.height;
}

void OxaGraphics::saveConfiguration()
{
    // In a window these are the requested size, not the one shrunk to the work area; in full
    // screen they are the mode that was picked. Leaving full screen for shutdown clears
    // bFullScreen, so the choice has to be saved before that.
    settings.setInt(videoModeWidth, SECTION, u"videoModeWidth");
    settings.setInt(videoModeHeight, SECTION, u"videoModeHeight");
    settings.setBool(bFullScreen, SECTION, u"bFullScreen");
    settings.setBool(bBilinearFilter, SECTION, u"bBilinearFilter");
    settings.setBool(bUseVSync, SECTION, u"bUseVSync");
    settings.setBool(bAllowLetterbox, SECTION, u"bAllowLetterbox");
    settings.setDouble(SECTION, u"texelAlignment.x", texelAlignment.x);
    settings.setDouble(SECTION, u"texelAlignment.y", texelAlignment.y);
    settings.setDouble(SECTION, u"texelAlignment.z", texelAlignment.z);
}

void OxaGraphics::logReports()
{
    for (const std::u16string& line : display->adapterReport())
        oxaLog(u"OxaGraphics::dumpAdapterInfo", u"%s", line);
    if (OXA_MEDIA && OXA_MEDIA->logger) {
        for (const std::u16string& line : display->capabilityReport())
            OXA_MEDIA->logger->log(u"%s", line);
    }
}

void OxaGraphics::logTextureMemory()
{
    const uint64_t bytes = device().availableTextureMemory();
    if (bytes > 0)
        oxaLog(u"OxaGraphics::OxaGraphics", u"Available texture memory: %lu", bytes);
    else
        oxaLog(u"OxaGraphics::OxaGraphics", u"Available texture memory: unknown (the driver does not tell).");
}

void OxaGraphics::resetGammaRamp()
{
    if (!bFullScreen)
        return;
    std::array<uint16_t, 256> identity{};
    // Spreads the 8-bit index over the 16-bit range: entry 128 is 32768 and entry 255 is 65280.
    for (size_t i = 0; i < identity.size(); ++i)
        identity[i] = uint16_t(i * 256);
    display->setGammaRamp(identity);
}

void OxaGraphics::collectModes()
{
    constexpr auto function = u"OxaGraphics::OxaGraphics";
    oxaLog(function, u"Supported adapter modes:");
    for (const int format : {FORMAT_X8R8G8B8, FORMAT_A8R8G8B8, FORMAT_R5G6B5, FORMAT_X1R5G5B5}) {
        for (const DisplayMode& mode : display->adapterModes(format)) {
            oxaLog(function, u" %dx%d %s @ %d Hz.", mode.width, mode.height, formatName(format), mode.refreshRate);
            // The same size turns up for several formats and refresh rates; addVideoMode keeps it
            // once.
            addVideoMode(mode.width, mode.height);
        }
    }
    if (!bReleaseMode) {
        addVideoMode(320, 240);
        addVideoMode(480, 360);
    }
    oxaLog(function, u"Sorted adapter modes:");
    for (ChildIterator it(&videoModes, ChildIterator::INCLUDE_INACTIVE); !it.bDone; it.next())
        oxaLog(function, u" %s", static_cast<VideoMode*>(it.current)->toString());
}

// Keeps the list free of duplicates and sorted by width, then height, smallest first. The
// full-screen search in calcClosestMatchParameters depends on this order.
void OxaGraphics::addVideoMode(int width, int height)
{
    BasicLink* before = nullptr;
    for (BasicLink* node = videoModes.firstChild; node; node = node->next) {
        const VideoMode* mode = static_cast<const VideoMode*>(node);
        if (mode->width == width && mode->height == height)
            return;
        // Ends up as the last entry that sorts before the new one; null means that the new mode
        // becomes the first.
        if (mode->width < width || (mode->width == width && mode->height < height))
            before = node;
    }
    auto* mode = new VideoMode(width, height);
    if (!before)
        videoModes.prependChild(mode);
    else if (!before->next)
        videoModes.addChild(mode);
    else
        videoModes.insertChildBefore(mode, before->next);
}

// Besides choosing the back buffer, this overwrites bFullScreen and the video mode fields with the
// outcome, so a full-screen request can come back as a window.
void OxaGraphics::calcClosestMatchParameters(bool fullScreen, int width, int height)
{
    constexpr auto function = u"OxaGraphics::calcClosestMatchParameters";
    oxaLog(function, u"Requested mode %dx%d, %s %s (%dbpp).", width, height,
           fullScreen ? u"fullscreen" : u"windowed", formatName(FORMAT_X8R8G8B8), formatBits(FORMAT_X8R8G8B8));
    int format = FORMAT_UNKNOWN;
    // The first format for which the adapter lists a mode wins; the sizes are looked at later.
    for (const int tried : {FORMAT_X8R8G8B8, FORMAT_X8R8G8B8, FORMAT_A8R8G8B8, FORMAT_R5G6B5, FORMAT_X1R5G5B5}) {
        oxaLog(function, u"Checking for video format %s.", formatName(tried));
        if (!display->adapterModes(tried).empty()) {
            oxaLog(function, u"Found.");
            format = tried;
            break;
        }
    }
    if (format == FORMAT_UNKNOWN) {
        oxaLog(function, u"No suitable format found, trying windowed.");
        fullScreen = false;
    }

    if (!fullScreen) {
        // The format found above matters only in full screen; a window takes the desktop's.
        format = desktopMode.format;
        oxaLog(function, u"Running windowed, forcing desktop video mode %s.", formatName(format));
        int w = width;
        // The requested height is ignored: a window has the shape of the virtual screen, so a
        // request of 800x600 gives 800x480.
        int h = int(float(width) * virtualAspect);
        const int availW = workArea.right - workArea.left - 20;
        const int availH = workArea.bottom - workArea.top - 40;
        oxaLog(function, u"Limiting resolution to %dx%d, available space (%d,%d)-(%d,%d).", availW, availH,
               workArea.left, workArea.top, workArea.right, workArea.bottom);
        // The two limits apply one after the other, and both scale width and height together to
        // keep the shape. With a work area of 1920x1040 the space is 1900x1000: a width of 1920
        // starts as 1920x1152, shrinks to about 1900x1140 for the width and then to about
        // 1666x1000 for the height.
        if (width > availW) {
            const float s = float(availW) / float(w);
            w = int(float(w) * s);
            h = int(float(h) * s);
        }
        if (h > availH) {
            const float s = float(availH) / float(h);
            w = int(float(w) * s);
            h = int(float(h) * s);
        }
        backBufferWidth = evenDown(w);
        backBufferHeight = evenDown(h);
    } else {
        int bestW = 0;
        int bestH = 0;
        for (BasicLink* node = videoModes.firstChild; node; node = node->next) {
            const VideoMode* mode = static_cast<const VideoMode*>(node);
            // The list ascends, so the last fit is the widest, and among equal widths the tallest.
            // Asked for 1280x800 with 1024x768, 1280x720 and 1280x1024 on offer, it ends with
            // 1280x720.
            if (mode->width <= width && mode->height <= height) {
                bestW = mode->width;
                bestH = mode->height;
            }
        }
        // Nothing is small enough, so the smallest mode has to do.
        if (bestW == 0 && videoModes.firstChild) {
            bestW = static_cast<const VideoMode*>(videoModes.firstChild)->width;
            bestH = static_cast<const VideoMode*>(videoModes.firstChild)->height;
        }
        OXA_ASSERT(bestW != 0 && bestH != 0);
        width = backBufferWidth = bestW;
        height = backBufferHeight = bestH;
    }
    oxaLog(function, u"Best mode found %dx%d (window %dx%d), %s %s (%dbpp).", width, height, backBufferWidth,
           backBufferHeight, fullScreen ? u"fullscreen" : u"windowed", formatName(format), formatBits(format));
    backBufferFormat = format;
    bFullScreen = fullScreen;
    videoModeWidth = width;
    videoModeHeight = height;
    chooseViewport();
}

void OxaGraphics::chooseViewport()
{
    constexpr auto function = u"OxaGraphics::calcClosestMatchParameters";
    const float windowRatio = float(backBufferWidth) / float(backBufferHeight);
    const float fovRatio = 1.0f / virtualAspect;
    oxaLog(function, u"Window aspect ratio = %.6lf, fov aspect ratio = %.6lf", double(windowRatio),
           double(fovRatio));
    // Shapes this near fill the whole window and are stretched a little: 16:9 is 1.78 against
    // 1.67, a difference of 0.11. 4:3 differs by 0.33 and gets bars if they are allowed.
    const bool bCloseEnough = std::fabs(windowRatio - fovRatio) < 0.2f;
    oxaLog(function, u"bCloseEnough=%d", int(bCloseEnough));
    viewportLeft = 0;
    viewportTop = 0;
    viewportRight = backBufferWidth;
    viewportBottom = backBufferHeight;
    if (!bCloseEnough && bAllowLetterbox) {
        if (virtualAspect > float(backBufferHeight) / float(backBufferWidth)) {
            oxaLog(function, u"Pillarboxing.");
            const int width = evenDown(int(float(backBufferHeight) / virtualAspect));
            viewportLeft = (backBufferWidth - width) / 2;
            viewportRight = viewportLeft + width;
        } else {
            oxaLog(function, u"Letterboxing.");
            // In 1024x768 the height is int(1024 * 0.6) = 614, which leaves 77 rows above and 77
            // below, so the viewport runs from 77 to 691.
            const int height = evenDown(int(float(backBufferWidth) * virtualAspect));
            viewportTop = (backBufferHeight - height) / 2;
            viewportBottom = viewportTop + height;
        }
    }
    viewportWidth = viewportRight - viewportLeft;
    viewportHeight = viewportBottom - viewportTop;
    viewportAspect = float(viewportHeight) / float(viewportWidth);
    oxaLog(function, u"Viewport %dx%d (%d,%d)-(%d,%d)", viewportWidth, viewportHeight, viewportLeft, viewportTop,
           viewportRight, viewportBottom);
}

Presentation OxaGraphics::buildPresentParameters()
{
    // Not a plain getter: this chooses the mode anew and updates the back buffer, viewport and
    // mode fields before they are read.
    calcClosestMatchParameters(bFullScreen, videoModeWidth, videoModeHeight);
    backBufferBits = formatBits(backBufferFormat);
    if (backBufferBits == 0)
        oxaLog(u"OxaGraphics::D3DFORMAT2bits", u"Unhandled pixel format: %s", formatName(backBufferFormat));
    return currentPresentation();
}

// Only reads the fields, so the window can be placed again without choosing another mode.
Presentation OxaGraphics::currentPresentation() const
{
    Presentation presentation;
    presentation.bFullScreen = bFullScreen;
    presentation.width = backBufferWidth;
    presentation.height = backBufferHeight;
    presentation.format = backBufferFormat;
    presentation.bVSync = bUseVSync;
    if (!bFullScreen) {
        presentation.windowLeft = (workArea.right - workArea.left - backBufferWidth) / 2;
        presentation.windowTop = (workArea.bottom - workArea.top - backBufferHeight) / 2;
    }
    return presentation;
}

void OxaGraphics::setWindowPlacement()
{
    display->placeWindow(currentPresentation());
}

Vec3 OxaGraphics::windowToVirtual(float x, float y, float z) const
{
    const auto fraction = [](float value, float from, float to) {
        // An empty viewport would otherwise divide by zero.
        if (to == from)
            return 0.0f;
        // Points in the bars or outside the window are clamped to the nearest edge of the virtual
        // screen.
        return std::clamp((value - from) / (to - from), 0.0f, 1.0f);
    };
    // The y axis is turned over: window rows count downwards, virtual units upwards from the
    // viewport's bottom. With the viewport rows 77 to 691 of a 1024x768 mode, the point (512, 384)
    // becomes (400, 240).
    return {float(virtualWidth) * fraction(x, float(viewportLeft), float(viewportRight)),
            float(virtualHeight) * fraction(y, float(viewportBottom), float(viewportTop)), z};
}

bool OxaGraphics::restorePresentation(bool reset)
{
    if (reset) {
        const bool ok = display->resetDevice(buildPresentParameters());
        oxaLog(u"OxaGraphics::restorePresentation", u"dxDevice->Reset() returned %s.",
               ok ? u"S_OK" : u"D3DERR_DEVICELOST (0x88760868)");
        // The mode fields already hold the new choice here, but the pixel scale, states and window
        // are left as they were and no object is notified.
        if (!ok)
            return false;
    }
    const float s = float(viewportWidth) / float(virtualWidth);
    const float a = float(virtualWidth) / float(viewportWidth);
    const float b = float(virtualHeight) / float(viewportHeight);
    // The limits are viewport widths of 680 and 1200 pixels. Between them one pixel is a by b
    // virtual units, at 1024 wide a = 0.78; below, that is halved, at 640 wide 1.25 / 2 = 0.625;
    // from 1200 on, the scale stays 1.
    if (s < 0.85f)
        pixelScale = {a / 2, b / 2, 0.5f};
    else if (s < 1.5f)
        pixelScale = {a, b, 1};
    else
        pixelScale = {1, 1, 1};
    // Direct3D drops the render states on a reset, so they are set again each time.
    setGlobalRenderState();
    setWindowPlacement();
    // Objects are told last, when viewport, scale and states are in place for them to use. The
    // next link is read after the callback, so onResolutionChange must not delete its own link.
    if (reset && OXA_MEDIA) {
        oxaLog(u"OxaGraphics::restorePresentation", u"Notifying %d objects.", OXA_MEDIA->engineObjects.countChildren());
        for (BasicLink* link = OXA_MEDIA->engineObjects.firstChild; link; link = link->next)
            static_cast<EngineLink*>(link)->object->onResolutionChange();
    }
    return true;
}

void OxaGraphics::changePresentationParameters(int width, int height, bool fullScreen, bool allowLetterbox,
                                               bool bilinearFilter, bool vSync)
{
    if (width < 0)
        width = videoModeWidth;
    if (height < 0)
        height = videoModeHeight;
    // The bilinear filter is left out on purpose of this test: setGlobalRenderState can switch it
    // on the running device, while the other settings need the graphics restarted.
    const bool bChanged = allowLetterbox != bAllowLetterbox || vSync != bUseVSync || fullScreen != bFullScreen ||
                          width != videoModeWidth || height != videoModeHeight;
    bAllowLetterbox = allowLetterbox;
    bBilinearFilter = bilinearFilter;
    bUseVSync = vSync;
    bFullScreen = fullScreen;
    videoModeWidth = width;
    videoModeHeight = height;
    if (bChanged) {
        oxaLog(u"OxaGraphics::changePresentationParameters", u"Restarting to apply configuration.");
        // Only requests the restart; until it happens the back buffer and viewport keep their old
        // values while the fields above already hold the new ones.
        if (OXA_MEDIA)
            OXA_MEDIA->bRestartGraphics = true;
    } else {
        setGlobalRenderState();
    }
}

void OxaGraphics::setGlobalRenderState()
{
    RenderDevice& renderDevice = device();
    // What was collected so far is drawn in the mode it was collected in;
    // from here on the batch carries the silhouette to every draw it sends.
    VertexBatch& batch = VertexBatch::instance();
    batch.flush(renderDevice);
    batch.state.bSilhouette = bSilhouetteMode;
    renderDevice.setAlphaBlend(true);
    if (bSilhouetteMode) {
        // Colour comes from the constant white factor instead of the texture, so that over black
        // the brightness of a pixel shows how much of it is covered.
        renderDevice.setStageOps(StageOp::SelectFactor, StageOp::Modulate);
        renderDevice.setTextureFactor(0xFFFFFFFF);
    } else {
        renderDevice.setStageOps(StageOp::Modulate, StageOp::Modulate);
    }
    renderDevice.setLinearFilter(bBilinearFilter);
    std::u16string detail;
    const int passes = renderDevice.validate(detail);
    oxaLog(u"OxaGraphics::setGlobalRenderState", u"Device validation: %s (%s, %d passes required).",
           passes > 0 ? u"PASSED" : u"FAILED", detail, passes);
}

void OxaGraphics::beginFrame()
{
    RenderDevice& renderDevice = device();
    // The clear has to reach the bars too, so the viewport is opened to the full back buffer first
    // and narrowed to the picture afterwards. Outside release mode the bars show up red.
    renderDevice.setViewport(0, 0, backBufferWidth, backBufferHeight);
    renderDevice.clear(bReleaseMode ? 0xFF000000 : 0xFFFF0000);
    renderDevice.setViewport(viewportLeft, viewportTop, viewportRight - viewportLeft, viewportBottom - viewportTop);
}

void OxaGraphics::flip()
{
    if (!display->present())
        oxaLog(u"OxaGraphics::flip", u"Present failed with code %s.", u"E_FAIL (0x80004005)");
}

std::unique_ptr<MemoryImageFile> OxaGraphics::captureBackBuffer()
{
    auto image = std::make_unique<MemoryImageFile>(backBufferWidth, backBufferHeight);
    if (bDevice) {
        // Draws still waiting in the batch would otherwise be absent from the picture.
        VertexBatch::instance().flush(device());
        device().readBackBuffer(image->pixels.data(), backBufferWidth, backBufferHeight);
    }
    return image;
}

void OxaGraphics::saveScreenshot(OxaBase* root, const std::u16string& fileName)
{
    if (!bDevice)
        return;
    // Taken before anything else, because the silhouette pass for a ".tga" draws over the back
    // buffer.
    const std::unique_ptr<MemoryImageFile> captured = captureBackBuffer();
    MemoryImageFile& image = *captured;
    if (fileName.find(u".tga") != std::u16string::npos) {
        bSilhouetteMode = true;
        setGlobalRenderState();
        device().clear(0xFF000000);
        // Without a root the mask stays black, which makes the alpha 0 everywhere.
        if (root)
            root->render();
        bSilhouetteMode = false;
        // Flushes the batch before it changes the states, so the last silhouette draws still go
        // out in white ahead of the mask's capture.
        setGlobalRenderState();
        const std::unique_ptr<MemoryImageFile> mask = captureBackBuffer();
        for (size_t i = 0; i < image.pixels.size(); ++i) {
            // Red stands for all three channels, since the mask is white on black.
            const uint32_t a = (mask->pixels[i] >> 16) & 0xFF;
            uint32_t p = (image.pixels[i] & 0x00FFFFFF) | a << 24;
            // Edge pixels hold colour already multiplied by their coverage over black; dividing
            // restores it, so that a viewer applying the alpha does not darken it twice. A value
            // of 100 at alpha 128 becomes int(100 / 0.502) = 199. Alpha 0 is excluded, as it would
            // divide by zero.
            if (a > 0 && a < 255) {
                const float coverage = float(a) / 255.0f;
                uint32_t unmixed = a << 24;
                for (int shift = 0; shift < 24; shift += 8) {
                    const uint32_t v = (p >> shift) & 0xFF;
                    unmixed |= std::min(255u, uint32_t(float(v) * (1.0f / coverage))) << shift;
                }
                p = unmixed;
            }
            image.pixels[i] = p;
        }
        image.saveTGA(fileName);
    } else if (fileName.find(u".bmp") != std::u16string::npos) {
        image.saveBMP(fileName);
    } else if (fileName.find(u".jpg") != std::u16string::npos) {
        image.saveJPG(60, fileName);
    }
}

void OxaGraphics::leaveFullScreenAndRelease()
{
    // Makes a second call harmless, and the cleared bDevice below keeps the destructor from
    // resetting a released device.
    if (!bDevice)
        return;
    if (bFullScreen) {
        bFullScreen = false;
        // The result is not checked: the device is released whether or not the switch to a window
        // worked.
        restorePresentation(true);
    }
    display->releaseDevice();
    bDevice = false;
}

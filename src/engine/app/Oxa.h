#pragma once

#include "engine/core/OxaBase.h"
#include "platform/Clock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

class Console;
class DebugOverlay;
struct FrameTimings;
class DisplayBackend;
class ErrorManager;
class FileManager;
class FontGDI;
class Language;
class Logger;
class MemoryIniFile;
class OxaAudio;
class OxaGraphics;
class OxaInput;
class OxaNetwork;
class OxaTimer;
class PointerEventDispatcher;
class ResourceManager;
class TimeKeeper;

// The engine object: one per engine lifetime, reachable through OXA. It
// builds the log, the error reporter, the clocks, the files, the settings and
// every device in a fixed order, runs the main loop's frames and takes
// everything down again in the reverse order.
class Oxa {
public:
    // The engine modes: the graphics device is lost; the window has no
    // focus; running.
    static constexpr int MODE_FROZEN = 1;
    static constexpr int MODE_PAUSED = 2;
    static constexpr int MODE_OK = 3;

    static constexpr int DEBUG_ACCESS_CODE = 31862;
    static constexpr int FRAME_HISTORY = 512;

    explicit Oxa(const platform::ClockSource& clock = platform::systemClock(), SDL_Window* window = nullptr);
    ~Oxa();
    Oxa(const Oxa&) = delete;
    Oxa& operator=(const Oxa&) = delete;

    double getTime() const;

    // One turn of the main loop: settles the mode, then ticks and draws the
    // tree under root (which may be null).
    void frame(OxaBase* root);
    // Moves the mode one step at a time towards the requested one and tells
    // the devices and every engine object of each step.
    void changeOXAmode(int requested);
    // The length of the previous frame, from the frame limiter.
    double getFrameDelta() const;

    // Stores the settings that change while the program runs and writes the
    // user settings file.
    void saveConfiguration();
    void dumpSystemInfo();
    // Reads the keys of the fixed settings; every one must be there.
    void readStaticConfiguration(MemoryIniFile& settings);

    // Where F9 saves the picture of the frame: the user folder, the product,
    // the date and the engine time.
    std::u16string getScreenshotPath(bool bTga);

    SDL_Window* hWindowHandle = nullptr;
    std::unique_ptr<Logger> logger;
    std::unique_ptr<MemoryIniFile> userSettings;
    std::unique_ptr<ErrorManager> errorManager;
    // The devices and services below are built by their own subsystems; each
    // takes its place in the construction and shutdown steps when it exists.
    std::unique_ptr<OxaInput> input;
    std::unique_ptr<OxaGraphics> pOxaGraphics;
    std::unique_ptr<OxaAudio> audio;
    std::unique_ptr<OxaNetwork> network;
    std::unique_ptr<FileManager> fileManager;
    std::unique_ptr<ResourceManager> resourceManager;
    std::unique_ptr<TimeKeeper> timeKeeper;
    Console* console = nullptr;
    // Drawn over the console while debugLevel is not 0.
    std::unique_ptr<DebugOverlay> debugOverlay;
    std::unique_ptr<OxaTimer> timer;
    FontGDI* debugFont = nullptr;
    std::unique_ptr<PointerEventDispatcher> pointerDispatcher;
    std::unique_ptr<Language> language;

    bool bReleaseMode = true;
    int debugLevel = 0;
    std::u16string operatingSystemName = u"<unknown>";
    // 0-10 the chosen language; -2 detect it from the system; -1 ask the
    // player.
    int defaultLanguage = -2;
    bool bTickWhilePaused = false;
    double maxTimeStep = 0.5;
    double framesPerSecond = 0;
    bool bShutdown = false;

    // Fixed settings of the edition.
    int singleLanguage = 0;
    std::u16string languageMask;
    bool bHoliday = false;
    int ditherDepth = 32;
    int hq2x = 1;

    bool bEnableDelayedLoad = true;
    bool bHasFocus = true;
    bool bRestartGraphics = false;
    int frameNumber = 0;
    int pixelFontMode = 1;

    // Per-frame counters of the debug overlay, reset at the start of every
    // frame by the frame and counted by the drawing code.
    struct FrameStatistics {
        int renderablesConsidered = 0;
        int renderablesDrawn = 0;
        int verticesDrawn = 0;
        int texturesUsed = 0;
        int texturePixelsUsed = 0;
        int collisionTests = 0;
        int vertexBufferWrites = 0;
        int visualUpdates = 0;
        int inverseTransforms = 0;
    };
    FrameStatistics frameStatistics;
    // The counters as they stood after the root's draw, before the console
    // and the overlay added theirs.
    FrameStatistics rootDrawStatistics;
    // Bytes held by the resources as the resource classes count them,
    // sampled every ticked frame.
    enum MemoryCounter { MEMORY_TEXTURES, MEMORY_IMAGES, MEMORY_SOUNDS, MEMORY_STREAMS, MEMORY_COUNTERS };
    std::array<int, MEMORY_COUNTERS> residentMemory{};
    // Per ticked frame: the work time in milliseconds, then the memory
    // counters.
    std::array<std::array<int, FRAME_HISTORY>, 1 + MEMORY_COUNTERS> frameHistory{};

    // Every live engine object, in creation order.
    EngineObjectList engineObjects;
    double lastFrameTime = 0;
    double totalWorkTime = 0;
    // The uncapped frame rate (1 / work time) of the last ticked frame.
    double uncappedFramesPerSecond = 0;
    OxaBase* currentContext = nullptr;
    int oxaMode = MODE_OK;

private:
    void createLogger(const platform::ClockSource& clock);
    void createCoreServices(const platform::ClockSource& clock);
    void loadStaticConfiguration();
    void loadUserConfiguration();
    void createDevices();
    std::unique_ptr<DisplayBackend> createDisplay();

    // The steps of a frame.
    bool settleMode();
    int32_t testCooperativeLevel();
    bool restorePresentation();
    // Returns the engine time at which the tick began.
    double tickFrame(OxaBase* root);
    void finishTickedFrame(double tickStart, OxaBase* root);
    void sampleResidentMemory();
    void stampFrame(bool bTicking, double FrameTimings::*phase);
    void sleepMilliseconds(int milliseconds);

    void shutdownStep(int number);
    void reportLeaks();
};

// The one engine object, or null.
extern Oxa* OXA;

// The engine's own generator, for effects and other choices that peers need
// not share: seed = seed * 214013 + 2531011, giving seed >> 16 (0 to 65535).
extern uint32_t oxaRandomSeed;
int oxaRandom();

std::u16string getStaticConfigFileName();
std::u16string getStaticConfigPath();
std::u16string getUserConfigFileName();
std::u16string getUserConfigPath();

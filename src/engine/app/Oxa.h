#pragma once

#include "engine/net/EngineNet.h"
#include "engine/object/RuntimeClass.h"
#include "platform/Clock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class Console;
class DebugOverlay;
struct FrameTimings;
class FontGDI;
class MemoryIniFile;

// The engine object: one per engine lifetime, reachable through OXA. It
// builds the log, the error reporter, the clocks, the files, the settings and
// every device in a fixed order, runs the main loop's frames and takes
// everything down again in the reverse order.
class Oxa : public EngineNet, public RuntimeObject {
public:
    OXA_DECLARE_CLASS()

    static constexpr int DEBUG_ACCESS_CODE = 31862;
    static constexpr int FRAME_HISTORY = 512;

    explicit Oxa(const platform::ClockSource& clock = platform::systemClock(), SDL_Window* window = nullptr);
    ~Oxa() override;

    // One turn of the main loop: settles the mode, then ticks and draws the
    // tree under root (which may be null).
    void frame(OxaBase* root);
    // Moves the mode one step at a time towards the requested one and tells
    // the devices and every engine object of each step.
    void changeOXAmode(int requested);

    // Stores the settings that change while the program runs and writes the
    // user settings file.
    void saveConfiguration();
    void dumpSystemInfo();
    // Reads the keys of the fixed settings; every one must be there.
    void readStaticConfiguration(MemoryIniFile& settings);

    // Where F9 saves the picture of the frame: the user folder, the product,
    // the date and the engine time.
    std::u16string getScreenshotPath(bool bTga);

    Console* console = nullptr;
    // Drawn over the console while debugLevel is not 0.
    std::unique_ptr<DebugOverlay> debugOverlay;
    FontGDI* debugFont = nullptr;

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

    double lastFrameTime = 0;
    double totalWorkTime = 0;
    // The uncapped frame rate (1 / work time) of the last ticked frame.
    double uncappedFramesPerSecond = 0;

private:
    void createLogger(const platform::ClockSource& clock);
    void createCoreServices(const platform::ClockSource& clock);
    void loadStaticConfiguration();
    void loadUserConfiguration();
    void createDevices();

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

std::u16string getStaticConfigFileName();
std::u16string getStaticConfigPath();
std::u16string getUserConfigFileName();
std::u16string getUserConfigPath();

#pragma once

#include "engine/core/OxaBase.h"
#include "platform/Clock.h"

#include <cstdint>
#include <memory>

class ErrorManager;
class FileManager;
class Language;
class Logger;
class OxaAudio;
class OxaGraphics;
class OxaTimer;
class ResourceManager;
class TimeKeeper;

// The engine object: one per engine lifetime, reachable through OXA. It owns
// the log, the error reporter and the clocks.
class Oxa {
public:
    explicit Oxa(const platform::ClockSource& clock = platform::systemClock());
    ~Oxa();
    Oxa(const Oxa&) = delete;
    Oxa& operator=(const Oxa&) = delete;

    double getTime() const;
    // The length of the previous frame, from the frame limiter.
    double getFrameDelta() const;

    std::unique_ptr<Logger> logger;
    std::unique_ptr<ErrorManager> errorManager;
    std::unique_ptr<TimeKeeper> timeKeeper;
    std::unique_ptr<OxaTimer> timer;
    std::unique_ptr<ResourceManager> resourceManager;
    std::unique_ptr<FileManager> fileManager;
    std::unique_ptr<Language> language;
    // The graphics device while one exists.
    OxaGraphics* pOxaGraphics = nullptr;
    std::unique_ptr<OxaAudio> audio;

    bool bTickWhilePaused = false;
    bool bShutdown = false;
    bool bReleaseMode = true;
    int debugLevel = 0;
    double maxTimeStep = 0.5;
    double framesPerSecond = 0;
    int ditherDepth = 32;
    int hq2x = 1;
    bool bEnableDelayedLoad = true;
    bool bHasFocus = true;
    int frameNumber = 0;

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
    OxaBase* currentContext = nullptr;
    // The presentation changed: drop to the device-lost mode at the end of
    // the frame and climb back with the new one.
    bool bRestartGraphics = false;
    // Every live engine object.
    EngineObjectList engineObjects;
};

// The one engine object, or null.
extern Oxa* OXA;

// The engine's own generator, for effects and other choices that peers need
// not share: seed = seed * 214013 + 2531011, giving seed >> 16 (0 to 65535).
extern uint32_t oxaRandomSeed;
int oxaRandom();

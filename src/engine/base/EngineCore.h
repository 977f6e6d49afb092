#pragma once

#include <functional>
#include <memory>
#include <cstdint>
#include <string>

class ErrorManager;
class FileManager;
class Language;
class Logger;
class MemoryIniFile;
class OxaTimer;
class TimeKeeper;

// The engine object is built up layer by layer: each layer's part holds that
// layer's services and settings, and code reaches the engine through the
// part of its own layer (OXA_CORE here, then OXA_OBJECTS, OXA_MEDIA, OXA_NET
// and OXA for the whole engine). This is the base layer's part: the log, the
// error reporter, the clocks, the files, the settings and the texts.
class EngineCore {
public:
    // The engine modes: the graphics device is lost; the window has no
    // focus; running.
    static constexpr int MODE_FROZEN = 1;
    static constexpr int MODE_PAUSED = 2;
    static constexpr int MODE_OK = 3;

    EngineCore();
    virtual ~EngineCore();
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    double getTime() const;

    std::unique_ptr<Logger> logger;
    std::unique_ptr<MemoryIniFile> userSettings;
    std::unique_ptr<ErrorManager> errorManager;
    std::unique_ptr<FileManager> fileManager;
    std::unique_ptr<TimeKeeper> timeKeeper;
    std::unique_ptr<OxaTimer> timer;
    std::unique_ptr<Language> language;
    // Where the lines of consolePrint go: false when no console took the
    // line, which then goes to the log.
    std::function<bool(const std::u16string&)> consoleSink;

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
    int frameNumber = 0;
    int pixelFontMode = 1;
    int oxaMode = MODE_OK;
};

// The engine's base part, or null while there is no engine.
extern EngineCore* OXA_CORE;

// The engine's own generator, for effects and other choices that peers need
// not share: seed = seed * 214013 + 2531011, giving seed >> 16 (0 to 65535).
extern uint32_t oxaRandomSeed;
int oxaRandom();

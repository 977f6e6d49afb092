#include "engine/app/Oxa.h"

#include "engine/app/Console.h"
#include "engine/app/DebugOverlay.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FileManager.h"
#include "engine/base/GameServices.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/OxaTimer.h"
#include "engine/base/StringUtil.h"
#include "engine/base/SystemUtil.h"
#include "engine/base/TimeKeeper.h"
#include "engine/media/ContextInput.h"
#include "engine/media/DisplayFactory.h"
#include "engine/media/FontGDI.h"
#include "engine/media/MemoryImageFile.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/media/PointerEventDispatcher.h"
#include "engine/media/Sound.h"
#include "engine/media/SoundStream.h"
#include "engine/media/Texture.h"
#include "engine/net/OxaNetwork.h"
#include "engine/object/ChildIterator.h"
#include "engine/object/OxaProcessEntry.h"
#include "engine/object/ResourceManager.h"
#include "platform/SystemReport.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

Oxa* OXA = nullptr;

OXA_REGISTER_CLASS_NO_FACTORY(Oxa, Oxa);

namespace {

// The base layer's services lie below the class registry, so their records
// live here: roots without a factory, there for their places in the wire
// numbering, which counts every registered name.
RuntimeClass errorManagerClass(RuntimeClass::idOfName(u"ErrorManager"), u"ErrorManager", &errorManagerClass, nullptr);
RuntimeClass fileManagerClass(RuntimeClass::idOfName(u"FileManager"), u"FileManager", &fileManagerClass, nullptr);
RuntimeClass loggerClass(RuntimeClass::idOfName(u"Logger"), u"Logger", &loggerClass, nullptr);
RuntimeClass timeKeeperClass(RuntimeClass::idOfName(u"TimeKeeper"), u"TimeKeeper", &timeKeeperClass, nullptr);

}  // namespace

namespace {

// The device's answer when it has been lost but can be reset now.
constexpr int32_t DEVICE_NOT_RESET = int32_t(0x88760869);

constexpr std::u16string_view USER_SECTION = u"Oxa";

int64_t kilobytes(int64_t bytes)
{
    return bytes / 1024;
}

}  // namespace

Oxa::Oxa(const platform::ClockSource& clock, SDL_Window* window) : EngineNet(window)
{
    // Members reach the engine while they are built.
    OXA = this;
    oxaRandomSeed = clock.milliseconds() / 1000;
    createLogger(clock);
    dumpSystemInfo();
    createCoreServices(clock);
    loadStaticConfiguration();
    loadUserConfiguration();
    createDevices();
    // Frames run unlimited until the game applies its frame rate.
    timer->setPeriod(0.001);
    oxaLog(u"Oxa::Oxa", u"Started.");
}

void Oxa::createLogger(const platform::ClockSource& clock)
{
    logger = std::make_unique<Logger>(clock);
    logger->log(u"OXA engine");
    logger->log(u"OXA build %s %s", widen(__DATE__), widen(__TIME__));
}

void Oxa::createCoreServices(const platform::ClockSource& clock)
{
    errorManager = std::make_unique<ErrorManager>();
    timeKeeper = std::make_unique<TimeKeeper>(clock);
    timer = std::make_unique<OxaTimer>(*timeKeeper);
    fileManager = std::make_unique<FileManager>();
}

void Oxa::loadStaticConfiguration()
{
    fileManager->bDiskOverride = true;
    fileManager->verifyFile(getStaticConfigPath());
    MemoryIniFile settings(*fileManager, getStaticConfigPath());
    readStaticConfiguration(settings);
    fileManager->bDiskOverride = false;
    fileManager->hq2x = hq2x;
    logger->log(u"HQ2X: %d", hq2x);
}

void Oxa::readStaticConfiguration(MemoryIniFile& settings)
{
    singleLanguage = settings.getInt(u"Language", u"singleLanguage");
    bHoliday = settings.getBool(u"Edition", u"bHoliday");
    ditherDepth = settings.getInt(u"Graphics", u"ditherDepth");
    hq2x = settings.getInt(u"Graphics", u"hq2x");
    languageMask = settings.getString(u"Language", u"languageMask");
}

void Oxa::loadUserConfiguration()
{
    fileManager->bDiskOverride = true;
    userSettings = std::make_unique<MemoryIniFile>(*fileManager, getUserConfigPath());
    fileManager->bDiskOverride = false;

    MemoryIniFile& settings = *userSettings;
    const std::u16string section(USER_SECTION);
    settings.readString(section, u"warning", u"Do NOT modify this file unless you are explicitly instructed to do so!");
    debugLevel = settings.readInt(section, u"debugLevel", 0);
    const int debugCode = settings.readInt(section, u"debugCode", 1);
    defaultLanguage = settings.readInt(section, u"defaultLanguage", -2);
    bTickWhilePaused = settings.readBool(section, u"bTickWhilePaused", false);
    // An archive being built must record every file, so nothing may wait
    // for its first use.
    bEnableDelayedLoad = settings.readBool(section, u"bEnableDelayedLoad", true) && !fileManager->bCreateWad;

    bReleaseMode = debugCode != DEBUG_ACCESS_CODE;
    if (bReleaseMode)
        debugLevel = 0;
    fileManager->bReleaseMode = bReleaseMode;
}

void Oxa::createDevices()
{
    resourceManager = std::make_unique<ResourceManager>();
    pointerDispatcher = std::make_unique<PointerEventDispatcher>();
    eventDispatcher = pointerDispatcher.get();
    // In this order, as their subsystems provide them: the pointer event
    // dispatcher, the input device, the graphics device (then the input
    // device attaches to the window), the audio device, the debug font
    // ("Arial", 12 px), the console and the network layer.
    input = std::make_unique<OxaInput>(*userSettings, bReleaseMode);
    ContextInput::install(&input->screenInput);
    pOxaGraphics = std::make_unique<OxaGraphics>(*userSettings, createDisplayBackend(hWindowHandle), bReleaseMode);
    input->attachWindow();
    audio = std::make_unique<OxaAudio>(*userSettings, *fileManager);
    debugFont = new FontGDI(12, 1, 1, 1, u"Arial");
    console = new Console;
    consoleSink = [this](const std::u16string& line) {
        if (console)
            console->printLine(line);
        return console != nullptr;
    };
    debugOverlay = std::make_unique<DebugOverlay>(*this);
    network = std::make_unique<OxaNetwork>(*userSettings);
    language = std::make_unique<Language>(LanguageSettings{.languageMask = languageMask,
                                                           .singleLanguage = singleLanguage});
    language->onLanguageChanged = [this](const Language& changed) { input->setKeyNames(changed); };
}

Oxa::~Oxa()
{
    constexpr auto function = u"Oxa::~Oxa";
    oxaLog(function, u"Initiating shutdown...");
    bShutdown = true;
    if (frameNumber > 0)
        oxaLog(function, u"Rendered %d frames, avg=%.1lfms.", frameNumber,
               double(float(1000.0 * totalWorkTime / frameNumber)));
    saveConfiguration();

    // The reverse order of creation. The steps of the devices that their
    // subsystems provide (network, console, debug font, audio, graphics,
    // input, pointer event dispatcher) delete them once they exist.
    shutdownStep(1);
    language.reset();
    shutdownStep(2);
    network.reset();
    shutdownStep(3);
    debugOverlay.reset();
    delete console;
    console = nullptr;
    shutdownStep(4);
    delete debugFont;
    debugFont = nullptr;
    shutdownStep(5);
    audio.reset();
    shutdownStep(6);
    pOxaGraphics.reset();
    shutdownStep(7);
    ContextInput::install(nullptr);
    input.reset();
    shutdownStep(8);
    eventDispatcher = nullptr;
    pointerDispatcher.reset();
    shutdownStep(9);
    resourceManager.reset();
    shutdownStep(10);
    userSettings.reset();
    shutdownStep(11);
    fileManager.reset();
    shutdownStep(12);
    timer.reset();
    timeKeeper.reset();
    shutdownStep(13);
    errorManager.reset();
    shutdownStep(14);
    if (!bReleaseMode)
        reportLeaks();
    oxaLog(function, u"Done. Clean exit.");
    logger.reset();
    OXA = nullptr;
}

void Oxa::shutdownStep(int number)
{
    oxaLog(u"Oxa::~Oxa", u"%d...", number);
}

void Oxa::reportLeaks()
{
    constexpr auto function = u"Oxa::~Oxa";
    oxaLog(function, u"Objects still allocated (memory leaks?): %d", engineObjects.countChildren());
    // The parents are looked up among the listed objects by address alone:
    // a parent that is no longer listed has been freed and must not be read.
    std::vector<const BasicLink*> listed;
    for (const BasicLink* link = engineObjects.firstChild; link; link = link->next)
        listed.push_back(static_cast<const EngineLink*>(link)->object);
    int number = 0;
    for (const BasicLink* link = engineObjects.firstChild; link; link = link->next, ++number) {
        const OxaBase* object = static_cast<const EngineLink*>(link)->object;
        std::u16string parentText = u"--";
        if (object->parent) {
            const auto found = std::find(listed.begin(), listed.end(), object->parent);
            parentText = found == listed.end() ? u"parent=***FREED***"
                                               : formatString(u"parent=[%d]", int(found - listed.begin()));
        }
        oxaLog(function, u"%8d. %s\t\t\t(uid=%d %s)", number, object->getClass()->getName(), object->objectUID,
               parentText);
    }
}

void Oxa::saveConfiguration()
{
    if (pOxaGraphics)
        pOxaGraphics->saveConfiguration();
    if (audio)
        audio->saveConfiguration();
    userSettings->setInt(defaultLanguage, std::u16string(USER_SECTION), u"defaultLanguage");
    userSettings->save();
}

void Oxa::dumpSystemInfo()
{
    constexpr auto function = u"Oxa::dumpSystemInfo";
    const platform::OsVersion os = platform::osVersion();
    if (!os.name.empty())
        operatingSystemName = utf8ToWide(os.name);
    oxaLog(function, u"Operating system version : %s", operatingSystemName);
    oxaLog(function, u"release: %s", utf8ToWide(os.release));
    oxaLog(function, u"version: %s", utf8ToWide(os.version));
    oxaLog(function, u"machine: %s", utf8ToWide(os.machine));

    const platform::MemoryStatus memory = platform::memoryStatus();
    oxaLog(function, u"Memory information:");
    oxaLog(function, u"dwMemoryLoad: %d", memory.memoryLoad);
    oxaLog(function, u"dwTotalPhys: %dK", kilobytes(memory.totalPhysical));
    oxaLog(function, u"dwAvailPhys: %dK", kilobytes(memory.availablePhysical));
    oxaLog(function, u"dwTotalPageFile: %dK", kilobytes(memory.totalSwap));
    oxaLog(function, u"dwAvailPageFile: %dK", kilobytes(memory.availableSwap));
    oxaLog(function, u"dwTotalVirtual: %dK", kilobytes(memory.totalVirtual));
    oxaLog(function, u"dwAvailVirtual: %dK", kilobytes(memory.availableVirtual));

    const std::vector<platform::ProcessInfo> processes = platform::listProcesses();
    if (processes.empty())
        return;
    oxaLog(function, u"Process tree:");
    buildProcessTree(processes)->dump(u"");
}

void Oxa::frame(OxaBase* root)
{
    if (!settleMode())
        return;
    const bool bTicking = oxaMode == MODE_OK || (oxaMode == MODE_PAUSED && bTickWhilePaused);
    frameStatistics = {};
    const double tickStart = bTicking ? tickFrame(root) : 0;

    if (pOxaGraphics)
        pOxaGraphics->beginFrame();
    if (root)
        root->render();
    if (bTicking)
        finishTickedFrame(tickStart, root);
    stampFrame(bTicking, &FrameTimings::endSceneEnd);
    if (pOxaGraphics)
        pOxaGraphics->flip();
    stampFrame(bTicking, &FrameTimings::presentEnd);
    if (bTicking)
        timer->wait();
    stampFrame(bTicking, &FrameTimings::waitEnd);
    if (input)
        input->takeNextCharacter();

    if (bRestartGraphics) {
        OXA_ASSERT(oxaMode == MODE_OK);
        changeOXAmode(MODE_FROZEN);
        bRestartGraphics = false;
    }
}

// The mode follows the graphics device and the window's focus. A frame that
// changes the mode or sleeps ends there, so a frame only draws in a mode that
// an earlier frame reached.
bool Oxa::settleMode()
{
    constexpr auto function = u"Oxa::frame";
    const int32_t deviceState = testCooperativeLevel();
    switch (oxaMode) {
    case MODE_FROZEN:
        if (!bHasFocus) {
            sleepMilliseconds(100);
            return false;
        }
        if (deviceState != 0 && deviceState != DEVICE_NOT_RESET) {
            oxaLog(function, u"FROZEN dxDevice->TestCooperativeLevel() returned %s.", hresult2string(deviceState));
            sleepMilliseconds(1000);
            return false;
        }
        if (!restorePresentation()) {
            oxaLog(function, u"restorePresentation() failed. Aborting...");
            sleepMilliseconds(1000);
            return false;
        }
        changeOXAmode(MODE_PAUSED);
        return false;
    case MODE_PAUSED:
        if (deviceState != 0) {
            oxaLog(function, u"PAUSED dxDevice->TestCooperativeLevel() returned %s.", hresult2string(deviceState));
            changeOXAmode(MODE_FROZEN);
            return false;
        }
        if (bHasFocus) {
            changeOXAmode(MODE_OK);
            return false;
        }
        if (!bTickWhilePaused)
            sleepMilliseconds(500);
        return true;
    case MODE_OK:
        if (deviceState != 0) {
            oxaLog(function, u"OK dxDevice->TestCooperativeLevel() returned %s.", hresult2string(deviceState));
            changeOXAmode(MODE_FROZEN);
            return false;
        }
        if (!bHasFocus) {
            changeOXAmode(MODE_PAUSED);
            return false;
        }
        return true;
    default:
        return true;
    }
}

int32_t Oxa::testCooperativeLevel()
{
    // An OpenGL context is never lost; the presentation is rebuilt only when
    // a change of settings asks for it.
    return 0;
}

bool Oxa::restorePresentation()
{
    return !pOxaGraphics || pOxaGraphics->restorePresentation(true);
}

double Oxa::tickFrame(OxaBase* root)
{
    ++frameNumber;
    if (input)
        input->update(frameNumber, timer->getLastWaitEnd() - timer->getPreviousWaitEnd());
    if (debugOverlay)
        debugOverlay->beginFrame();
    const double tickStart = getTime();
    stampFrame(true, &FrameTimings::tickStart);
    if (lastFrameTime == 0)
        lastFrameTime = tickStart;
    // A screen takes its time from the engine, not from its arguments. The
    // pointer event dispatcher follows the root's tick, the console's tick
    // follows both.
    if (root)
        root->tick(0, 0);
    if (pointerDispatcher && input)
        pointerDispatcher->tick(root);
    stampFrame(true, &FrameTimings::tickEnd);
    if (console)
        console->tickScreen(0, 0);
    stampFrame(true, &FrameTimings::consoleTickEnd);
    return tickStart;
}

void Oxa::finishTickedFrame(double tickStart, OxaBase* root)
{
    const double now = getTime();
    rootDrawStatistics = frameStatistics;
    if (debugOverlay)
        debugOverlay->current.renderEnd = now;
    const double period = std::max(now - lastFrameTime, 0.00001);
    const double work = std::max(now - tickStart, 0.00001);
    totalWorkTime += now - tickStart;
    lastFrameTime = now;
    framesPerSecond = 1.0 / period;
    uncappedFramesPerSecond = 1.0 / work;

    sampleResidentMemory();
    const int slot = frameNumber % FRAME_HISTORY;
    frameHistory[0][slot] = int(work * 1000);
    for (int counter = 0; counter < MEMORY_COUNTERS; ++counter)
        frameHistory[1 + counter][slot] = residentMemory[counter];
    // F9 saves the frame, with an alpha channel while right Shift is held,
    // in release mode too. Then the console, and the debug overlay over it.
    constexpr int KEY_F9 = 67;
    constexpr int KEY_RIGHT_SHIFT = 54;
    if (input && pOxaGraphics && input->wasKeyPressed(KEY_F9))
        pOxaGraphics->saveScreenshot(root, getScreenshotPath(input->isKeyDown(KEY_RIGHT_SHIFT)));
    if (console)
        console->renderScreen();
    if (debugLevel != 0 && debugOverlay && console)
        debugOverlay->draw(*console->camera, rootDrawStatistics);
}

// The resource classes count their own bytes; the frame keeps a history.
void Oxa::sampleResidentMemory()
{
    const auto clamped = [](int64_t bytes) { return int(std::clamp<int64_t>(bytes, INT32_MIN, INT32_MAX)); };
    residentMemory[MEMORY_TEXTURES] = clamped(Texture::residentTextureBytes);
    residentMemory[MEMORY_IMAGES] = clamped(residentImageBytes);
    residentMemory[MEMORY_SOUNDS] = residentSoundBytes;
    residentMemory[MEMORY_STREAMS] = residentStreamBytes;
}

// The time stamps of the overlay's timing line come from ticked frames only.
void Oxa::stampFrame(bool bTicking, double FrameTimings::*phase)
{
    if (bTicking && debugOverlay)
        debugOverlay->current.*phase = getTime();
}

void Oxa::changeOXAmode(int requested)
{
    constexpr auto function = u"Oxa::changeOXAmode";
    oxaLog(function, u"Change request from %d to %d (t=%.3lf).", oxaMode, requested, getTime());
    if (bShutdown) {
        oxaLog(function, u"Shutdown in progress -- ignoring.");
        return;
    }
    while (oxaMode != requested) {
        const int oldMode = oxaMode;
        // Stored before anyone is told, so that every listener sees the new
        // mode.
        oxaMode = requested > oldMode ? oldMode + 1 : oldMode - 1;
        oxaLog(function, u"Changing mode from %d to %d.", oldMode, oxaMode);
        // The audio, graphics and input devices first, in this order; the
        // clock counts as the oldest engine object, so it hears next.
        if (audio)
            audio->onOXAmodeChange(oldMode, oxaMode);
        if (pOxaGraphics)
            pOxaGraphics->onOXAmodeChange(oldMode, oxaMode);
        if (input)
            input->onOXAmodeChange(oldMode, oxaMode);
        oxaLog(function, u"Notifying %d objects.", engineObjects.countChildren() + 1);
        timeKeeper->onOXAmodeChange(oldMode, oxaMode);
        broadcastOXAmodeChange(oldMode, oxaMode);
    }
    oxaLog(function, u"Mode change complete.");
}

void Oxa::sleepMilliseconds(int milliseconds)
{
    timeKeeper->getClockSource().sleep(milliseconds);
}

std::u16string Oxa::getScreenshotPath(bool bTga)
{
    return formatString(u"%s%s %s %.3lf.%s", getUserDataFolder(), getGameID(),
                        formatTimestamp(int64_t(std::time(nullptr))), getTime(), bTga ? u"tga" : u"bmp");
}

std::u16string getStaticConfigFileName()
{
    return getGameID() + u".cfg.static";
}

std::u16string getStaticConfigPath()
{
    return getProgramFolder() + getStaticConfigFileName();
}

std::u16string getUserConfigFileName()
{
    return getGameID() + u".cfg";
}

std::u16string getUserConfigPath()
{
    return getUserFolder() + getUserConfigFileName();
}

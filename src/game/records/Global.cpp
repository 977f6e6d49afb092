#include "game/app/GameGlobal.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/app/ScreenFader.h"
#include "engine/base/ConsolePrint.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FileManager.h"
#include "engine/base/GameServices.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "engine/base/OxaTimer.h"
#include "engine/base/TimeKeeper.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/media/Texture.h"
#include "engine/object/RuntimeClass.h"
#include "game/records/GameUtil.h"
#include "game/app/Loader.h"
#include "game/app/ResourceTable.h"
#include "game/frontend/ContextCrashReport.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/records/Stats.h"
#include "game/frontend/ContextMain.h"
#include "game/menu/ContextMessageBox.h"
#include "game/menu/GUItheme.h"
#include "game/frontend/StartupScreens.h"
#include "platform/ProcessControl.h"

#include <array>
#include <string_view>

Global* GLOBAL = nullptr;

namespace {

// The output rate of each audio quality.
constexpr std::array<int32_t, 3> AUDIO_FREQUENCIES = {11025, 22050, 44100};
// Volume settings run from 0 to this; the mixer's group volumes to 10000.
constexpr float VOLUME_SETTING_STEPS = 24;
constexpr float FULL_GROUP_VOLUME = 10000;
constexpr double DEAD_ZONE_SETTING_STEPS = 24;
constexpr double LARGEST_DEAD_ZONE = 0.5;
// A frame-rate text right-aligned at the manager's point.
constexpr int ALIGN_RIGHT = 8;
constexpr uint32_t FRAME_RATE_COLOUR = 0xFFFFFFFF;

// The stored sizes of the saved records, which every copy of them keeps.
constexpr size_t SOCKET_ADDRESS_BYTESIZE = 16;
struct RecordSize {
    std::u16string_view name;
    size_t bytes;
};
constexpr RecordSize RECORD_SIZES[] = {
    {u"bool", sizeof(bool)},
    {u"NetAddress", SOCKET_ADDRESS_BYTESIZE},
    {u"sockaddr_in", SOCKET_ADDRESS_BYTESIZE},
    {u"GameConfiguration", GameConfiguration::BYTESIZE},
    {u"HIGHSCOREENTRY", HIGHSCOREENTRY::BYTESIZE},
    {u"Stats", Stats::BYTESIZE},
    {u"ProfileData", ProfileData::BYTESIZE},
    {u"ProfileManager", ProfileManager::BYTESIZE},
};

// Trunc(setting / 24 x 10000) in single precision: 24 is full volume.
int groupVolume(int32_t setting)
{
    return int(float(setting) / VOLUME_SETTING_STEPS * FULL_GROUP_VOLUME);
}

}  // namespace

Global::Global()
    : configuration(readHighScoreFileKey()), profileManager(readProfileKeys()),
      openWebAddress([](const std::u16string& address) { platform::openWebPage(wideToUtf8(address)); })
{
    profileManager.onProfileChanged = [this] { lastHighScoreRow = -1; };
    GLOBAL = this;
}

Global::~Global()
{
    themeStandard.reset();
    themeMinimal.reset();
    delete starfieldBackground;
    delete menuForeground;
    // The screens still on the stack were pushed by the game.
    if (contextManager) {
        while (Context* top = contextManager->getTop()) {
            contextManager->removeChild(top);
            delete top;
        }
    }
    delete contextManager;
    contextManager = nullptr;
    delete resourceOwner;
    // The profiles save themselves as they go.
    configuration.save();
    GLOBAL = nullptr;
}

void Global::initPreLoader()
{
    // Numbered once, before any packet names a class by its index.
    RuntimeClassManager* m = RuntimeClassManager::getInstance();
    m->buildClassArray();
    OXA_ASSERT(!m->bBadClasses);
    if (!OXA->bReleaseMode)
        printRecordSizes();
    resourceOwner = new OxaBase();
    OXA->fileManager->useWad(getDataArchivePath());
    // The loader's bar and the pointer, which the screen stack needs.
    for (const ResourceEntry& entry : resourceTable()) {
        if (entry.bStartup)
            Loader::addTexture(new Texture(entry.textureFlags | (entry.bTile ? 0 : Texture::FLAG_PACK),
                                           std::u16string(entry.file)),
                               std::u16string(entry.name));
    }
    contextManager = new ContextManager();
    contextManager->drawFrameRateText = [this](const std::u16string& text, const Vec3& at) {
        if (fontSmall)
            fontSmall->drawText(at.x, at.y, at.z, FRAME_RATE_COLOUR, ALIGN_RIGHT, text);
    };
    contextManager->makeConfirmation = [](const std::u16string& message, const std::u16string& yes,
                                          const std::u16string& no, int* result) {
        auto* box = new ContextMessageBox;
        box->message = message;
        box->firstButtonText = yes;
        box->secondButtonText = no;
        box->result = result;
        box->build();
        return box;
    };
    handSettingsToScreens();
    contextManager->push(new Loader());
}

void Global::printRecordSizes()
{
    for (const RecordSize& record : RECORD_SIZES)
        consolePrint(u"sizeof(%s)=%d", std::u16string(record.name), int(record.bytes));
}

void Global::initPostLoader()
{
    themeStandard = std::make_unique<GUIthemeStandard>();
    themeMinimal = std::make_unique<GUIthemeMinimal>();
    starfieldBackground = new ContextStarfieldBackground;
    menuForeground = new Context;
    pushFirstContexts();
    contextManager->push(new ContextIntroText);
    contextManager->push(new ContextLogoSplash);

    FileManager& files = *OXA->fileManager;
    if (files.fileExistsDisk(getCrashLogPath()) || files.fileExistsDisk(getCrashMiniDumpPath()))
        contextManager->push(new ContextCrashReport);

    oxaLog(u"Global::initPostLoader", u"Global initialization complete at t=%.3lf sec.",
           OXA->timeKeeper->getPhysicalTime());
}

void Global::saveUserData()
{
    oxaLog(u"Global::saveUserData", u"Saving.");
    profileManager.save();
    configuration.writeFile();
    OXA->saveConfiguration();
}

void Global::applyGameSettings(int width, int height)
{
    const GameConfiguration& settings = configuration;
    OXA->timer->setPeriod(1.0 / settings.maxFramesPerSecond);

    OxaAudio& audio = *OXA->audio;
    audio.frequency = AUDIO_FREQUENCIES.at(size_t(settings.audioQuality));
    // The old sound library's music volume served module music, which the
    // game has none of: the samples and the streams are the mixer's groups.
    const bool bMuted = settings.bMuteAudio;
    audio.setGlobalVolume(platform::VolumeGroup::Samples, bMuted ? 0 : groupVolume(settings.soundVolume));
    audio.setGlobalVolume(platform::VolumeGroup::Streams, bMuted ? 0 : groupVolume(settings.musicVolume));

    OxaGraphics& graphics = *OXA->pOxaGraphics;
    graphics.changePresentationParameters(width, height, settings.bFullScreen, settings.bLetterbox,
                                          settings.bBilinearFilter, settings.bVerticalSync);
    graphics.bTextShadows = settings.detail >= 1;
    OXA->input->joystickDeadZone = settings.deadZone / DEAD_ZONE_SETTING_STEPS * LARGEST_DEAD_ZONE;
    handSettingsToScreens();
}

// The screen stack closes screens on the players' fire bindings, shows the
// frame rate on request and draws the fader's soft edges at high detail.
void Global::handSettingsToScreens()
{
    if (!contextManager)
        return;
    const GameConfiguration& settings = configuration;
    contextManager->fireCodes = {settings.keyBindings[GameConfiguration::PRIMARY_FIRE][0],
                                 settings.keyBindings[GameConfiguration::PRIMARY_FIRE][1],
                                 settings.padBindings[GameConfiguration::PAD_PRIMARY_FIRE][0],
                                 settings.padBindings[GameConfiguration::PAD_PRIMARY_FIRE][1]};
    contextManager->bShowFrameRate = settings.bShowFrameRate;
    contextManager->screenFader->detailOption = settings.detail;
}

void GameGlobal::pushFirstContexts()
{
    ContextMainGame* menu = new ContextMainGame;
    menu->preObject = starfieldBackground;
    menu->postObject = menuForeground;
    contextManager->push(menu);
}

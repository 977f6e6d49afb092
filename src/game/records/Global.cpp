#include "game/records/Global.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/app/ScreenFader.h"
#include "engine/base/ConsolePrint.h"
#include "engine/base/Logger.h"
#include "engine/base/OxaTimer.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "game/records/Stats.h"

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

// The settings of a game without the application.
const GameConfiguration& defaultSettings()
{
    static const GameConfiguration defaults = GameConfiguration::defaultsOnly();
    return defaults;
}

}  // namespace

const GameConfigurationFields& playerSettings()
{
    if (GLOBAL)
        return GLOBAL->configuration;
    return defaultSettings();
}

Global::Global()
    : configuration(readHighScoreFileKey()), profileManager(readProfileKeys())
{
    profileManager.onProfileChanged = [this] { lastHighScoreRow = -1; };
    GLOBAL = this;
}

Global::~Global()
{
    profileManager.save();
    configuration.save();
    GLOBAL = nullptr;
}

void Global::printRecordSizes()
{
    for (const RecordSize& record : RECORD_SIZES)
        consolePrint(u"sizeof(%s)=%d", std::u16string(record.name), int(record.bytes));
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

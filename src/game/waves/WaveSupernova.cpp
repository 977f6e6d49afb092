#include "game/waves/WaveSupernova.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GameController.h"
#include "game/waves/SupernovaStream.h"

OXA_REGISTER_CLASS_ID(WaveSupernova, 0xF6391796, Wave);
OXA_REGISTER_NAMED_RPC(WaveSupernova, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveSupernova, local_createWave);

namespace {

constexpr int32_t NONE = 0;
constexpr float SLOWEST = 700;
constexpr float SPEED_GAIN = 300;
// Release intervals in 32nds of a second, from the first variant's down
// by the gain at the last.
constexpr float LONGEST_INTERVAL = 10;
constexpr float INTERVAL_GAIN = 3;
constexpr float INTERVAL_UNIT = 0.03125f;

// What the wave says by its place in the star system: the pre-title and
// subtitle of the banner, the ship's speech with the banner and at the
// start of the fight.
struct Lines {
    int32_t preTitle;
    int32_t subtitle;
    int32_t bannerSpeech;
    int32_t startSpeech;
};
constexpr Lines LINES[Wave::MAX_VARIANT + 1] = {
    {int32_t(TextId::WAVESUPERNOVA1), int32_t(TextId::WAVESUPERNOVA3A), NONE, int32_t(TextId::BUBBLESUPERNOVA1)},
    {NONE, NONE, NONE, NONE},
    {NONE, NONE, int32_t(TextId::BUBBLESUPERNOVA2), NONE},
    {NONE, int32_t(TextId::WAVESUPERNOVA3B), NONE, NONE},
    {NONE, NONE, NONE, NONE},
    {NONE, NONE, int32_t(TextId::BUBBLESUPERNOVA3), NONE},
    {NONE, int32_t(TextId::WAVESUPERNOVA3C), NONE, NONE},
    {NONE, NONE, int32_t(TextId::BUBBLESUPERNOVA4), NONE},
};

const Lines& linesHere()
{
    static constexpr Lines QUIET{NONE, NONE, NONE, NONE};
    const int32_t position = GameController::current()->waveInPlanet;
    return position >= 0 && position <= Wave::MAX_VARIANT ? LINES[position] : QUIET;
}

void say(int32_t speech)
{
    if (speech != NONE)
        GameController::current()->showSpeech(speech, u"", 0.0);
}

}  // namespace

WaveSupernova::WaveSupernova()
{
    titleTextId = int32_t(TextId::WAVESUPERNOVA2);
    bCleanSweepEligible = true;
}

void WaveSupernova::local_preCreateWave()
{
    const Lines& lines = linesHere();
    preTitleTextId = lines.preTitle;
    subtitleTextId = lines.subtitle;
    Wave::local_preCreateWave();
    supernova::enterView(*this);
    say(lines.bannerSpeech);
}

// Speed and interval follow the variant; the texts follow the place in the
// star system.
void WaveSupernova::local_createWave()
{
    say(linesHere().startSpeech);
    const float t = float(variant) / float(Wave::MAX_VARIANT);
    const float speed = SLOWEST + SPEED_GAIN * t;
    const float interval = (LONGEST_INTERVAL - INTERVAL_GAIN * t) * INTERVAL_UNIT;
    supernova::streamRocks(ROCKS, speed, interval);
}

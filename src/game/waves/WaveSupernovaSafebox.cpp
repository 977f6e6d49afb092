/*
 * Sends a single container from beyond the right edge to beyond the left between two randomly
 * drawn heights, while a stream of ten rocks runs alongside it.
 */
#include "game/waves/WaveSupernovaSafebox.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Safebox.h"
#include "game/waves/SupernovaStream.h"

OXA_REGISTER_CLASS_ID(WaveSupernovaSafebox, 0xD3A0DFBE, Wave);
OXA_REGISTER_NAMED_RPC(WaveSupernovaSafebox, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveSupernovaSafebox, local_createWave);

using namespace formation;

namespace {

constexpr float OUTSIDE = Safebox::TURN_OUTSIDE;
// Half heights either side of the middle.
constexpr float HEIGHT_REACH = 0.7f;
constexpr float CROSSING_RATE = 0.125f;
// The time one crossing takes at CROSSING_RATE, 1 / 0.125. If the two disagree, the container is
// removed before it is across or lingers outside.
constexpr double CROSSING_SECONDS = 8.0;
constexpr float ROCK_SPEED = 1000;
constexpr double ROCK_INTERVAL = 0.7;

float drawHeight()
{
    const float hh = playRect().halfHeight();
    return THEROLE->netRandom.getFRange(-HEIGHT_REACH * hh, HEIGHT_REACH * hh);
}

}  // namespace

WaveSupernovaSafebox::WaveSupernovaSafebox()
{
    preTitleTextId = int32_t(TextId::WAVESUPERNOVA1);
    titleTextId = int32_t(TextId::WAVESUPERNOVASAFEBOX2);
    subtitleTextId = int32_t(TextId::WAVESUPERNOVASAFEBOX3);
}

void WaveSupernovaSafebox::local_preCreateWave()
{
    Wave::local_preCreateWave();
    supernova::enterView(*this);
}

void WaveSupernovaSafebox::local_createWave()
{
    auto* box = spawn<Safebox>(inEnemyList());
    // Separate statements fix the order of the two draws from netRandom: the start first, then the
    // end.
    const float from = drawHeight();
    const float to = drawHeight();
    const float x = OUTSIDE * playRect().halfWidth();
    move(box)
        .jumpTo(x, from, 0)
        .point(-x, to, 0, {.fade = {CURVE_LINEAR, CROSSING_RATE}, .lifetime = CROSSING_SECONDS})
        .kill();
    // Nine gaps of 0.7 seconds make 6.3, so the last rock is released before the container's eight
    // seconds are over.
    supernova::streamRocks(ROCKS, ROCK_SPEED, ROCK_INTERVAL);
}

#include "game/waves/WaveSafebox.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Safebox.h"

OXA_REGISTER_CLASS_ID(WaveSafebox, 0xA0AC96BB, Wave);
OXA_REGISTER_NAMED_RPC(WaveSafebox, local_createWave);

using namespace formation;

namespace {

// Every turning point lies this many half widths from the middle, outside
// the side edges.
constexpr float OUTSIDE = Safebox::TURN_OUTSIDE;
constexpr double CROSSING_SECONDS = 8.0;
constexpr float CROSSING_RATE = 0.125f;
constexpr double REMINDER_SECONDS = 8.0;
constexpr int32_t REMINDER_SYSTEM = 1;
constexpr int32_t SPEECH_SYSTEM = 2;

// The heights between which each turning point is drawn, in half heights:
// the start and the end of the first crossing keep to the upper field.
constexpr struct {
    float low;
    float high;
} TURNING_POINTS[WaveSafebox::CROSSINGS + 1] = {
    {0.25f, 0.8f},
    {0.25f, 0.8f},
    {-0.25f, 0.8f},
    {-0.25f, 0.8f},
};

float drawHeight(int k)
{
    const float hh = playRect().halfHeight();
    const auto& band = TURNING_POINTS[k];
    return band.low * hh + THEROLE->netRandom.getF(band.high * hh - band.low * hh);
}

// A turning point outside the edge on the side of the sign.
float side(float sign)
{
    return OUTSIDE * sign * playRect().halfWidth();
}

}  // namespace

WaveSafebox::WaveSafebox()
{
    preTitleTextId = int32_t(TextId::WAVESAFEBOX1);
    titleTextId = int32_t(TextId::WAVESAFEBOX2);
}

void WaveSafebox::local_createWave()
{
    remindOfTheSatellites();
    const float sign = float(2 * int32_t(THEROLE->netRandom.getI(2)) - 1);
    // With several containers they set off from alternate sides at once.
    for (int i = 0; i <= variant; ++i) {
        const float dir = i % 2 == 0 ? sign : -sign;
        auto* box = spawn<Safebox>(inEnemyList());
        Mover mover = move(box);
        mover.jumpTo(-side(dir), drawHeight(0), 0);
        for (int k = 1; k <= CROSSINGS; ++k) {
            const float x = k % 2 == 1 ? side(dir) : -side(dir);
            mover.point(x, drawHeight(k), 0, {.fade = {CURVE_LINEAR, CROSSING_RATE}, .lifetime = CROSSING_SECONDS});
        }
        mover.kill();
    }
}

// The second system reminds mouse players how the satellites fire; the
// third has the solo pilot wonder at the container.
void WaveSafebox::remindOfTheSatellites()
{
    GameController& game = *GameController::current();
    if (game.planet == REMINDER_SYSTEM)
        game.showSatelliteFireTip(int32_t(TextId::TIPSATELLITEFIREREMINDER), REMINDER_SECONDS);
    else if (game.planet == SPEECH_SYSTEM)
        game.showSpeech(int32_t(TextId::BUBBLESAFEBOX), u"", 0.0);
}

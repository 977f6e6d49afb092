/*
 * Sends a stream of chicks in from a direction that goes twice round the field, while the host
 * turns the view at the same pace. local_createWave() derives a chick's angle from its number in
 * the stream and tick() the view's from the elapsed time; the two agree because both start from pi
 * / 2 and make the same turns in the same time.
 */
#include "game/waves/WaveOnslaught360.h"

#include "engine/base/Interval.h"
#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/records/GameUtil.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Chick.h"
#include "game/enemies/FormationScript.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveOnslaught360, 0xAD958D81, Wave);
OXA_REGISTER_NAMED_RPC(WaveOnslaught360, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    double releaseInterval;
    float margin;
    int chicks;
    float turns;
    float jitter;
    float speed;
    // Has to equal chicks times releaseInterval, 128 x 0.2 s, or the view would drift away from
    // the side the chicks come from. Chick 32 is due at 6.4 s from 270 degrees, before jitter, and
    // the view's angle for 6.4 s is 270 degrees too.
    float turnPeriod;
    float turnRate;
} ONSLAUGHT = {
    .releaseInterval = 0.2,
    .margin = 50,
    .chicks = 128,
    .turns = 2,
    .jitter = PI_F / 8,
    .speed = 100,
    .turnPeriod = 25.6f,
    .turnRate = 2.0f,
};

// Within half the jitter either way, from the synchronised generator.
float drawJitter()
{
    return THEROLE->netRandom.getF(ONSLAUGHT.jitter) - ONSLAUGHT.jitter / 2;
}

}  // namespace

WaveOnslaught360::WaveOnslaught360()
{
    titleTextId = int32_t(TextId::WAVEONSLAUGHT360A);
    subtitleTextId = int32_t(TextId::WAVEONSLAUGHT360B);
    bCleanSweepEligible = true;
}

void WaveOnslaught360::tick(double time, double dt)
{
    Wave::tick(time, dt);
    if (!THEROLE->isServer())
        return;
    // Added up on each host tick, before the interval test, so the angle follows the whole time
    // and not the number of swings.
    elapsed += dt;
    if (!intervalElapsed(turnTimer, dt, turnInterval))
        return;
    turnView(float(elapsed) * ONSLAUGHT.turns * TWO_PI_F / ONSLAUGHT.turnPeriod + PI_F / 2, ONSLAUGHT.turnRate);
}

void WaveOnslaught360::local_createWave()
{
    GameController::current()->showSpeech(int32_t(TextId::BUBBLEONSLAUGHT360), u"", 0.0);
    auto* stream = spawn<GroupDelay>(inEnemyList(), 0.0, ONSLAUGHT.releaseInterval, ONSLAUGHT.releaseInterval);
    const float m = ONSLAUGHT.margin * zoom;
    const PlayRect field = playRect();
    const BoundsRect spawnRect{field.left - m, field.top + m, field.right + m, field.bottom - m};
    for (int i = 0; i < ONSLAUGHT.chicks; ++i) {
        const float a = ONSLAUGHT.turns * TWO_PI_F * float(i) / float(ONSLAUGHT.chicks) + PI_F / 2 + drawJitter();
        const Vec3 start = rayToBoundsEdge(0, 0, 0, a, spawnRect);
        Mover chick = move(spawn<Chick>(inGroup(stream)));
        chick.angleMode(Navigator::ANGLE_BANK_HALF).repeat(2).jumpTo(start.x, start.y, a);
        // Aims back at the middle with a second draw, up to pi / 16 either way, so that the chicks
        // do not share one crossing point.
        const float h = a + PI_F + drawJitter();
        chick.velocity(ONSLAUGHT.speed * std::cos(h), ONSLAUGHT.speed * std::sin(h), true);
    }
}

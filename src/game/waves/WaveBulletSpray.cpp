/*
 * One angle function drives both halves of the wave. Creation samples it by gromlet number to
 * choose where each one enters, and a delay group lets them go one by one; tick samples it by
 * elapsed time to turn the view. The two agree because releasing all the gromlets takes exactly
 * one sweep.
 */
#include "game/waves/WaveBulletSpray.h"

#include "engine/base/Interval.h"
#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Gromlet.h"
#include "game/records/GameUtil.h"
#include "game/enemies/FormationScript.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveBulletSpray, 0x54DC94CA, Wave);
OXA_REGISTER_NAMED_RPC(WaveBulletSpray, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    // The count times the release interval must equal sweepSeconds, here 64 * 0.4 = 25.6;
    // otherwise the view drifts away from the side the gromlets come from.
    int gromlets;
    double releaseInterval;
    float margin;
    float jitter;
    float speed;
    int32_t firstSkinFrame;
    // Seconds over which the spray's phase runs from 0 to 1.
    float sweepSeconds;
    float turnRate;
} SPRAY = {
    .gromlets = 64,
    .releaseInterval = 0.4,
    .margin = 50,
    .jitter = PI_F / 8,
    .speed = 100,
    .firstSkinFrame = 48,
    .sweepSeconds = 25.6f,
    .turnRate = 2.0f,
};

// Where the hose points at phase u: it swings to either side of straight
// up twice per unit of phase, wider and wider.
float sprayAngle(float u)
{
    // In degrees, phase 0 gives 112.5, phase 0.25 about 50.6 and phase 1 gives 180: the swing
    // grows from 22.5 to 90 either side of 90.
    return (PI_F / 8 + 3 * PI_F / 8 * u) * std::cos(4 * PI_F * u) + PI_F / 2;
}

// Within half the jitter either way, from the synchronised generator.
float drawJitter()
{
    return THEROLE->netRandom.getF(SPRAY.jitter) - SPRAY.jitter / 2;
}

}  // namespace

WaveBulletSpray::WaveBulletSpray()
{
    titleTextId = int32_t(TextId::WAVEBULLETSPRAY);
}

void WaveBulletSpray::tick(double time, double dt)
{
    Wave::tick(time, dt);
    // The base tick runs on every peer, but the clock and the turning of the view are the host's
    // alone.
    if (!THEROLE->isServer())
        return;
    elapsed += dt;
    if (intervalElapsed(turnTimer, dt, turnInterval))
        turnView(sprayAngle(float(elapsed) / SPRAY.sweepSeconds), SPRAY.turnRate);
}

void WaveBulletSpray::local_createWave()
{
    GameController::current()->showSpeech(int32_t(TextId::BUBBLEWATERINGLAWN), u"", 0.0);
    auto* hose = spawn<GroupDelay>(inEnemyList(), 0.0, SPRAY.releaseInterval, SPRAY.releaseInterval);
    // The margin grows with the zoom, and the rectangle below is widened by it on all four sides,
    // so the gromlets start outside the visible field.
    const float m = SPRAY.margin * zoom;
    const PlayRect field = playRect();
    const BoundsRect spawnRect{field.left - m, field.top + m, field.right + m, field.bottom - m};
    for (int i = 0; i < SPRAY.gromlets; ++i) {
        const float t = float(i) / float(SPRAY.gromlets);
        const float a = sprayAngle(t) + drawJitter();
        // The ray leaves the centre at angle a, and the gromlet starts where it meets the widened
        // rectangle.
        const Vec3 start = rayToBoundsEdge(0, 0, 0, a, spawnRect);
        auto* gromlet = spawn<Gromlet>(inGroup(hose));
        gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
        // The frame falls evenly along the spray: 48 for the first gromlet, 24 for number 32, and
        // 0 for the last, where 0.75 is cut off.
        gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES,
                                        int32_t(float(SPRAY.firstSkinFrame) - float(SPRAY.firstSkinFrame) * t));
        Mover mover = move(gromlet);
        mover.angleMode(Navigator::ANGLE_BANK_HALF).repeat(2).jumpTo(start.x, start.y, a);
        // Half a turn from a points back at the centre. The second draw spreads the headings by up
        // to 11.25 degrees, so the gromlets do not all cross the same point.
        const float h = a + PI_F + drawJitter();
        mover.velocity(SPRAY.speed * std::cos(h), SPRAY.speed * std::sin(h), true);
    }
}

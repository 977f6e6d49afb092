/*
 * Keeps up to four gromlets wandering while the host swings the view to random angles.
 * local_createWave() queues the 32 gromlets in one GroupFirstN and lets each in from outside the
 * field, facing the middle, and tick() times the swings on the host alone. The gromlets' angles
 * come from the network generator, the view's from the host's own.
 */
#include "game/waves/WaveGyroscopeMalfunction.h"

#include "engine/base/EngineCore.h"
#include "engine/base/Interval.h"
#include "engine/base/TextId.h"
#include "engine/media/OxaGraphics.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupFirstN.h"
#include "game/enemies/Gromlet.h"
#include "game/records/GameUtil.h"
#include "game/enemies/FormationScript.h"

OXA_REGISTER_CLASS_ID(WaveGyroscopeMalfunction, 0x6862BA6E, Wave);
OXA_REGISTER_NAMED_RPC(WaveGyroscopeMalfunction, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveGyroscopeMalfunction, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    int gromlets;
    int32_t inPlayAtOnce;
    float margin;
    WanderSpec wander;
    float turnRate;
    // The virtual screen's height, and how far down from its middle the
    // label stands, as a fraction of it.
    float screenHeight;
    float labelDepth;
    float labelSize;
} GYRO = {
    .gromlets = 32,
    .inPlayAtOnce = 4,
    .margin = 50,
    .wander = {.speed = 100, .bRate = false, .left = -0.9f, .top = 0.9f, .right = 0.9f, .bottom = -0.9f,
               .tangentLength = 200},
    .turnRate = 1.0f,
    .screenHeight = float(OxaGraphics::VIRTUAL_HEIGHT),
    .labelDepth = 0.4f,
    .labelSize = 100,
};

}  // namespace

WaveGyroscopeMalfunction::WaveGyroscopeMalfunction()
{
    titleTextId = int32_t(TextId::WAVEGYROSCOPEMALFUNCTION);
}

// Only the host decides where the view swings, so the angle comes from its
// own generator and reaches the clients in the call.
void WaveGyroscopeMalfunction::tick(double time, double dt)
{
    Wave::tick(time, dt);
    if (!THEROLE->isServer() || !intervalElapsed(turnTimer, dt, turnInterval))
        return;
    // A draw from netRandom here would move it on for the host alone and put it out of step with
    // the clients.
    const float r = float(oxaRandom()) / 65536.0f;
    turnView(r * TWO_PI_F, GYRO.turnRate);
}

void WaveGyroscopeMalfunction::local_preCreateWave()
{
    Wave::local_preCreateWave();
    // The depth grows with zoom to keep the label at the same place on the screen: 0.4 of the
    // height below the middle, which is a tenth above the bottom edge.
    rpc_local_showZoneBanner(0.0f, -GYRO.labelDepth * GYRO.screenHeight * zoom, 0.0f, GYRO.labelSize, false);
}

void WaveGyroscopeMalfunction::local_createWave()
{
    GameController::current()->showSpeech(int32_t(TextId::BUBBLEGYROSCOPEMALFUNCTION), u"", 0.0);
    auto* pacing = spawn<GroupFirstN>(inEnemyList(), GYRO.inPlayAtOnce);
    const float m = GYRO.margin * zoom;
    const PlayRect field = playRect();
    const BoundsRect spawnRect{field.left - m, field.top + m, field.right + m, field.bottom - m};
    for (int k = 0; k < GYRO.gromlets; ++k) {
        const float a = THEROLE->netRandom.getF(TWO_PI_F);
        // The ray leaves the centre at a + pi, opposite to the heading a, so the gromlet faces the
        // middle. For a = 0 it starts beyond the left edge and faces right.
        const Vec3 start = rayToBoundsEdge(0, 0, 0, a + PI_F, spawnRect);
        auto* gromlet = spawn<Gromlet>(inGroup(pacing));
        gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, -k);
        gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
        move(gromlet)
            .angleMode(Navigator::ANGLE_BANK_HALF)
            .repeat(2)
            .jumpTo(start.x, start.y, a)
            .wander(GYRO.wander);
    }
}

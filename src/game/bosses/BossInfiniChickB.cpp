#include "game/bosses/BossInfiniChickB.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"
#include "game/core/Navigator.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/FormationScript.h"
#include "game/weapons/BulletBolt.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(BossInfiniChickB, 0x987E7378, BossInfiniChick);
OXA_REGISTER_NAMED_RPC(BossInfiniChickB, local_attack);
OXA_REGISTER_NAMED_RPC(BossInfiniChickB, local_onStateChange);

namespace {

constexpr double VOLLEY_PAUSE = 0.5;
constexpr double VOLLEY_REST = 1.0;
// The bolts start this far from the centre whatever the body's size.
constexpr float BOLT_RADIUS = 50.0f;
constexpr float BOLT_SPEED = 256.0f;

}  // namespace

BossInfiniChickB::BossInfiniChickB()
{
    points = POINTS;
}

// Standing still between volleys it asks for the next one every frame; the
// request is ignored while that volley is already due.
void BossInfiniChickB::tick(double time, double dt)
{
    BossInfiniChick::tick(time, dt);
    ServerOnlyGuard guard;
    if (guard.bSkip || !navigator || navigator->firstChild)
        return;
    if (state == STATE_WAIT || state == STATE_ROAM)
        rpc_local_gotoState(STATE_VOLLEY, 0);
}

// A request for the state already requested is ignored, so the volley goes
// through the waiting state to fire again.
void BossInfiniChickB::local_onStateChange()
{
    if (state == STATE_ROAM) {
        volleyCount = 0;
        ServerOnlyGuard guard;
        if (!guard.bSkip)
            queueRoamingFlight();
        return;
    }
    if (state != STATE_VOLLEY)
        return;
    ++volleyCount;
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip)
            rpc_local_attack(position.x, position.y, Unsent(position.z), 0);
    }
    if (volleyCount < VOLLEYS) {
        rpc_local_gotoState(STATE_WAIT, 0);
        rpc_local_gotoState(STATE_VOLLEY, VOLLEY_PAUSE);
        return;
    }
    rpc_local_gotoState(STATE_ROAM, VOLLEY_REST);
}

// Every kind fires the same volley.
void BossInfiniChickB::local_attack(Half x, Half y, Unsent z, int32_t)
{
    for (int i = 0; i < BOLTS_PER_VOLLEY; ++i) {
        const float a = THEROLE->netRandom.getF(effects::TWO_PI);
        auto* bolt = formation::create<BulletBolt2>([&](BulletBolt2& shot) {
            shot.rpc_local_fire(x + BOLT_RADIUS * std::cos(a), y + BOLT_RADIUS * std::sin(a), z, a, BOLT_SPEED);
        });
        GameController::current()->enemyShots->rpc_local_addChild(bolt);
    }
    playSoundAt(u"zap4", {x, y, z}, -0.5f, -0.5f);
}

void BossInfiniChickB::netSerializeContents(Packet& packet)
{
    BossInfiniChick::netSerializeContents(packet);
    formation::serializeScriptState(packet, *this);
    packet.doInt(volleyCount);
}

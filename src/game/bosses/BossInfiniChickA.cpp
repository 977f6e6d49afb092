#include "game/bosses/BossInfiniChickA.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"
#include "game/core/Navigator.h"
#include "game/effects/SoundAt.h"
#include "game/effects/SpriteEffects.h"
#include "game/enemies/FormationScript.h"
#include "game/weapons/BulletBolt.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(BossInfiniChickA, 0x987E7377, BossInfiniChick);
OXA_REGISTER_NAMED_RPC(BossInfiniChickA, local_setPattern);
OXA_REGISTER_NAMED_RPC(BossInfiniChickA, local_attack);
OXA_REGISTER_NAMED_RPC(BossInfiniChickA, local_setAimAngle);
OXA_REGISTER_NAMED_RPC(BossInfiniChickA, local_onStateChange);

using effects::PI;

namespace {

// The twins enter this far either side of the middle, in view widths.
constexpr float ENTRY_SIDE = 0.375f;
// How hard the lap bows out above and below the centre line.
constexpr float LAP_TANGENT = 500.0f;

constexpr double SPIRAL_PAUSE = 0.1;
constexpr double SPIRAL_REST = 1.0;
constexpr double CHARGE_SECONDS = 1.0;
constexpr double VOLLEY_PAUSE = 0.25;
constexpr double VOLLEY_REST = 0.5;
// After eight pairs the spiral shifts by half a step, so the last pairs
// fly between the first ones.
constexpr int32_t SPIRAL_SHIFT_FROM = 8;

constexpr uint32_t CHARGE_GREEN = 0xFF80FF00;

constexpr float GREEN_BOLT_RADIUS = 50.0f;
constexpr float PAIR_RADIUS = 100.0f;
constexpr float BOLT_SPEED = 256.0f;

}  // namespace

BossInfiniChickA::BossInfiniChickA()
{
    points = POINTS;
}

float BossInfiniChickA::spiralAngle(int32_t pairs, int32_t pattern)
{
    float a = float(pairs) * PI / 8;
    if (pairs >= SPIRAL_SHIFT_FROM)
        a += PI / 16;
    return pattern == 1 ? -a : a;
}

void BossInfiniChickA::local_setPattern(int32_t newPattern)
{
    BossInfiniChick::local_construct();
    pattern = newPattern;
    rpc_local_gotoState(STATE_ENTRY, 0);
}

void BossInfiniChickA::local_setAimAngle(RawFloat angle)
{
    aimAngle = angle.value;
}

void BossInfiniChickA::tick(double time, double dt)
{
    BossInfiniChick::tick(time, dt);
    ServerOnlyGuard guard;
    if (guard.bSkip || !flightOver())
        return;
    if (state == STATE_ENTRY)
        rpc_local_gotoState(STATE_SPIRAL, 0);
    else if (state == STATE_ROAM)
        rpc_local_gotoState(STATE_CHARGE, 0);
}

// A request for the state already requested is ignored, so a repeating
// state goes through the idle state to fire again.
void BossInfiniChickA::local_onStateChange()
{
    switch (state) {
    case STATE_ENTRY:
        queueDropAndLap();
        break;
    case STATE_SPIRAL:
        fireSpiralPair();
        break;
    case STATE_ROAM: {
        ServerOnlyGuard guard;
        if (!guard.bSkip)
            queueRoamingFlight();
        break;
    }
    case STATE_CHARGE:
        attackHere(ATTACK_CHARGE);
        rpc_local_gotoState(STATE_VOLLEY, CHARGE_SECONDS);
        break;
    case STATE_VOLLEY:
        fireVolley();
        break;
    default:
        break;
    }
}

// Straight down from half a view above the top to the centre line, then
// once round the oval both twins share: pattern 0 leaves its point
// upwards, pattern 1 downwards, so they run it half a lap apart.
void BossInfiniChickA::queueDropAndLap()
{
    const auto rect = GameController::current()->getPlayRect();
    const float width = rect[2] - rect[0];
    const float height = rect[1] - rect[3];
    const float x0 = (pattern == 0 ? -ENTRY_SIDE : ENTRY_SIDE) * width;
    const float s = pattern == 0 ? -1.0f : 1.0f;
    NavTargetBezier* drop = easedCurve();
    drop->rpc_local_addPoint(x0, height, Unsent(0), 0.0f, -height / 2, Unsent(0));
    drop->rpc_local_addPoint(x0, 0.0f, Unsent(0), 0.0f, -height / 2, Unsent(0));
    navigator->rpc_local_addTarget(drop);
    NavTargetBezier* lap = easedCurve();
    lap->rpc_local_addPoint(x0, 0.0f, Unsent(0), 0.0f, -LAP_TANGENT * s, Unsent(0));
    lap->rpc_local_addPoint(-x0, 0.0f, Unsent(0), 0.0f, LAP_TANGENT * s, Unsent(0));
    lap->rpc_local_closePath();
    navigator->rpc_local_addTarget(lap);
}

void BossInfiniChickA::attackHere(int32_t kind)
{
    ServerOnlyGuard guard;
    if (!guard.bSkip)
        rpc_local_attack(position.x, position.y, Unsent(position.z), kind);
}

// Twelve pairs 0.1 s apart, each turned a step further. The aim reaches
// every peer before the attack that uses it.
void BossInfiniChickA::fireSpiralPair()
{
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            rpc_local_setAimAngle(RawFloat{spiralAngle(volleyCount, pattern)});
            rpc_local_attack(position.x, position.y, Unsent(position.z), ATTACK_BOLT_PAIR);
        }
    }
    if (++volleyCount < SPIRAL_PAIRS) {
        rpc_local_gotoState(STATE_REPEAT, 0);
        rpc_local_gotoState(STATE_SPIRAL, SPIRAL_PAUSE);
        return;
    }
    volleyCount = 0;
    rpc_local_gotoState(STATE_ROAM, SPIRAL_REST);
}

void BossInfiniChickA::fireVolley()
{
    attackHere(ATTACK_GREEN_BOLTS);
    if (++volleyCount < VOLLEYS) {
        rpc_local_gotoState(STATE_REPEAT, 0);
        rpc_local_gotoState(STATE_VOLLEY, VOLLEY_PAUSE);
        return;
    }
    volleyCount = 0;
    rpc_local_gotoState(STATE_ROAM, VOLLEY_REST);
}

void BossInfiniChickA::local_attack(Half x, Half y, Unsent z, int32_t kind)
{
    switch (kind) {
    case ATTACK_CHARGE:
        shiverAndCharge(CHARGE_GREEN);
        break;
    case ATTACK_GREEN_BOLTS:
        fireGreenBolts(x, y, z);
        break;
    case ATTACK_BOLT_PAIR:
        fireBoltPair(x, y, z);
        break;
    default:
        break;
    }
}

void BossInfiniChickA::fireGreenBolts(float x, float y, float z)
{
    for (int i = 0; i < BOLTS_PER_VOLLEY; ++i) {
        const float a = THEROLE->netRandom.getF(effects::TWO_PI);
        auto* bolt = formation::create<BulletBolt2Green>([&](BulletBolt2Green& shot) {
            shot.rpc_local_fire(x + GREEN_BOLT_RADIUS * bodyScale * std::cos(a),
                                y + GREEN_BOLT_RADIUS * bodyScale * std::sin(a), z, a, BOLT_SPEED);
        });
        GameController::current()->enemyShots->rpc_local_addChild(bolt);
    }
    playSoundAt(u"zap4", {x, y, z}, -0.5f, -0.5f);
}

// Two large bolts back to back along the aim.
void BossInfiniChickA::fireBoltPair(float x, float y, float z)
{
    for (float b : {aimAngle, aimAngle + PI}) {
        auto* bolt = formation::create<BulletBolt1Large>([&](BulletBolt1Large& shot) {
            shot.rpc_local_fire(x + PAIR_RADIUS * bodyScale * std::cos(b), y + PAIR_RADIUS * bodyScale * std::sin(b),
                                z, b, BOLT_SPEED);
        });
        GameController::current()->enemyShots->rpc_local_addChild(bolt);
    }
    playSoundAt(u"zap4", {x, y, z}, -0.5f, -0.5f);
}

void BossInfiniChickA::netSerializeContents(Packet& packet)
{
    BossInfiniChick::netSerializeContents(packet);
    formation::serializeScriptState(packet, *this);
    packet.doInt(volleyCount);
    packet.doFloat(aimAngle);
    packet.doInt(pattern);
}

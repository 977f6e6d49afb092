/*
 * Drives a boss as a loop of states: a flight in, then warning, beams and a roaming flight that
 * leads back to the warning. local_onStateChange starts the work of a state and schedules the
 * timed changes, while tick, on the host, ends the two flight states once their flight is over.
 * Attacks go from attackHere through rpc_local_attack to local_attack, which draws the lines or
 * creates the beams. Both read aimAngle, so the warning state must have drawn it first.
 */
#include "game/bosses/BossSuperChickB.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"
#include "game/core/Navigator.h"
#include "game/effects/SpriteEffects.h"
#include "game/enemies/FormationScript.h"
#include "game/weapons/BossPresentation.h"
#include "game/weapons/BulletBeam.h"

OXA_REGISTER_CLASS_ID(BossSuperChickB, 0x9BE2F0EA, BossSuperChick);
OXA_REGISTER_NAMED_RPC(BossSuperChickB, local_construct);
OXA_REGISTER_NAMED_RPC(BossSuperChickB, local_attack);
OXA_REGISTER_NAMED_RPC(BossSuperChickB, local_onStateChange);

using effects::HALF_PI;
using effects::TWO_PI;

namespace {

// Serves both as the time given to the warning lines and as the delay before STATE_BEAMS, so one
// change keeps the two in step.
constexpr double WARNING_SECONDS = 1.0;
constexpr double BEAM_REST = 3.0;
constexpr uint32_t WARNING_ORANGE = 0xFFFF8000;
// From the middle of the screen to beyond its every edge.
constexpr float WARNING_LENGTH = 480.0f * 1.414f;
// Each beam sweeps a quarter turn over three seconds, fading in and out
// over an eighth of that.
constexpr double BEAM_RATE = 0.33;
constexpr double BEAM_FADE = 0.125;

}  // namespace

BossSuperChickB::BossSuperChickB()
{
    initialHealth = HEALTH;
    points = POINTS;
}

void BossSuperChickB::local_construct()
{
    BossSuperChick::local_construct();
    // Down from two half heights above the middle.
    queueEntryFlight(2);
    rpc_local_gotoState(STATE_ENTRY, 0);
}

void BossSuperChickB::tick(double time, double dt)
{
    BossSuperChick::tick(time, dt);
    ServerOnlyGuard guard;
    if (guard.bSkip || !flightOver())
        return;
    // The navigator is empty during the warning and the beams too, so without this test flightOver
    // would restart the warning while they run.
    if (state == STATE_ENTRY || state == STATE_ROAM)
        rpc_local_gotoState(STATE_WARN, 0);
}

// The aim is drawn on every peer, so the warning and the beams point the
// same way everywhere.
void BossSuperChickB::local_onStateChange()
{
    switch (state) {
    case STATE_WARN:
        aimAngle = THEROLE->netRandom.getF(TWO_PI);
        attackHere(ATTACK_WARNING);
        rpc_local_gotoState(STATE_BEAMS, WARNING_SECONDS);
        break;
    case STATE_BEAMS:
        attackHere(ATTACK_BEAMS);
        // A sweep at rate 0.33 takes about 3.03 seconds, so the body stays put for nearly all of
        // it.
        rpc_local_gotoState(STATE_ROAM, BEAM_REST);
        break;
    case STATE_ROAM: {
        ServerOnlyGuard guard;
        if (!guard.bSkip)
            queueRoamingFlight();
        break;
    }
    default:
        break;
    }
}

// Called on every peer by the state change; the guard leaves the sending to the host, so an attack
// goes out once and from the host's position.
void BossSuperChickB::attackHere(int32_t kind)
{
    ServerOnlyGuard guard;
    if (!guard.bSkip)
        rpc_local_attack(position.x, position.y, Unsent(position.z), kind);
}

void BossSuperChickB::local_attack(Half x, Half y, Unsent z, int32_t kind)
{
    if (kind == ATTACK_WARNING && bossPresentation::presents())
        showWarning(x, y, z);
    else if (kind == ATTACK_BEAMS)
        fireBeams(x, y, z);
}

// Four orange lines along the coming beams, gone with the boss.
void BossSuperChickB::showWarning(float x, float y, float z)
{
    GameController& game = *GameController::current();
    for (int i = 0; i < BEAMS; ++i) {
        if (StretchSprite* line = spawnWarningLine(game.lowerEffects, WARNING_LENGTH))
            placeWarning(*line, this, {x, y, z}, aimAngle + float(i) * HALF_PI, WARNING_ORANGE, WARNING_SECONDS,
                         game.zoom);
    }
}

void BossSuperChickB::fireBeams(float x, float y, float z)
{
    for (int i = 0; i < BEAMS; ++i) {
        // With an aim of 0 the beams start at 0, 90, 180 and 270 degrees, and each ends where the
        // next began, so together they cover the full circle.
        const float a = aimAngle + float(i) * HALF_PI;
        auto* beam = formation::create<BulletElectricityArc2Beam>([&](BulletElectricityArc2Beam& shot) {
            shot.rpc_local_fireAnimated(static_cast<OxaBase*>(this), x, y, z, a, a + HALF_PI, BEAM_RATE, BEAM_FADE);
        });
        GameController::current()->enemyShots->rpc_local_addChild(beam);
    }
}

void BossSuperChickB::netSerializeContents(Packet& packet)
{
    BossSuperChick::netSerializeContents(packet);
    formation::serializeScriptState(packet, *this);
    packet.doFloat16(aimAngle);
}

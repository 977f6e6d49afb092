/*
 * Drives one encounter with the giant chick as a state machine. After the entry flight comes a
 * warning and a beam, then the boss roams; the end of each roaming flight picks the next attack by
 * height and chance, and the attacks lead back to roaming. The server ends the flights in tick,
 * while local_onStateChange starts a state's attack and requests the following state with a delay.
 * Attacks go out through attackHere as a call carrying the position, and local_attack turns its
 * kind into pictures or shots.
 */
#include "game/bosses/BossSuperChickA.h"

#include "engine/base/EngineCore.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/weapons/BossPresentation.h"
#include "game/enemies/FormationScript.h"
#include "game/core/GameController.h"
#include "game/core/Navigator.h"
#include "game/effects/SpriteEffects.h"
#include "game/effects/SoundAt.h"
#include "game/weapons/BulletBeam.h"
#include "game/weapons/BulletBolt.h"
#include "game/weapons/Egg.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(BossSuperChickA, 0x9BE2F0E9, BossSuperChick);
OXA_REGISTER_NAMED_RPC(BossSuperChickA, local_construct);
OXA_REGISTER_NAMED_RPC(BossSuperChickA, local_attack);
OXA_REGISTER_NAMED_RPC(BossSuperChickA, local_onStateChange);

using effects::HALF_PI;
using effects::PI;
using effects::TWO_PI;

namespace {

// Each state's entry pause before the next.
constexpr double WARNING_SECONDS = 1.0;
// Shorter than the beam's four seconds, so the boss starts to roam while the beam has a second
// left.
constexpr double BEAM_SECONDS = 3.0;
constexpr double CHARGE_SECONDS = 1.0;
constexpr double BOLT_PAUSE = 0.25;
constexpr double EGG_PAUSE = 0.05;
constexpr double VOLLEY_REST = 0.5;

// The beam: a wedge of rings straight down that opens over its first
// eighth, burns, and closes over its last eighth of four seconds.
constexpr float BEAM_TAPER = PI / 8;
constexpr double BEAM_RATE = 0.25;
constexpr double BEAM_FADE = 0.125;
constexpr uint32_t WARNING_RED = 0xFFFF0000;
// The warning reaches down the virtual screen's height.
constexpr float WARNING_LENGTH = 480.0f;

constexpr float BOLT_RING_RADIUS = 100.0f;
constexpr float BOLT_SPEED = 256.0f;

}  // namespace

BossSuperChickA::BossSuperChickA()
{
    initialHealth = HEALTH;
    points = POINTS;
}

void BossSuperChickA::local_construct()
{
    BossSuperChick::local_construct();
    // Down from far above the field.
    queueEntryFlight(3);
    // This state starts no attack of its own; tick leaves it once the entry flight is over.
    rpc_local_gotoState(STATE_ENTRY, 0);
}

// At or below the middle of the field the boss charges for its bolts. Above it, one draw in three
// brings the beam: a draw of 9 leaves remainder 0 and warns, a draw of 7 leaves 1 and drops eggs.
int32_t BossSuperChickA::nextAfterRoaming(float y, int draw)
{
    if (y <= 0)
        return STATE_CHARGE;
    return draw % 3 == 0 ? STATE_WARN : STATE_EGGS;
}

void BossSuperChickA::tick(double time, double dt)
{
    BossSuperChick::tick(time, dt);
    ServerOnlyGuard guard;
    if (guard.bSkip || !flightOver())
        return;
    // Only the two flying states are left from here. The attack states move on by their own
    // delays, and without these tests a finished flight would request a new state on every tick
    // during an attack.
    if (state == STATE_ENTRY)
        rpc_local_gotoState(STATE_WARN, 0);
    else if (state == STATE_ROAM)
        rpc_local_gotoState(nextAfterRoaming(position.y, oxaRandom()), 0);
}

void BossSuperChickA::local_onStateChange()
{
    switch (state) {
    // The braces end the guard's life within this case; without them the later labels would jump
    // past its initialisation, which C++ does not allow.
    case STATE_ROAM: {
        ServerOnlyGuard guard;
        if (!guard.bSkip)
            queueRoamingFlight();
        break;
    }
    case STATE_WARN:
        attackHere(ATTACK_WARNING);
        // The warning's pictures are given the same time, so they run out as the beam is due.
        rpc_local_gotoState(STATE_BEAM, WARNING_SECONDS);
        break;
    case STATE_BEAM:
        attackHere(ATTACK_BEAM);
        rpc_local_gotoState(STATE_ROAM, BEAM_SECONDS);
        break;
    case STATE_CHARGE:
        attackHere(ATTACK_CHARGE);
        rpc_local_gotoState(STATE_BOLTS, CHARGE_SECONDS);
        break;
    case STATE_BOLTS:
        attackHere(ATTACK_BOLT_RING);
        repeatVolley(BOLT_VOLLEYS, BOLT_PAUSE);
        break;
    case STATE_EGGS:
        attackHere(ATTACK_EGG);
        repeatVolley(EGG_VOLLEYS, EGG_PAUSE);
        break;
    default:
        break;
    }
}

// The server sends its own position with the attack, so the shots start from there and not from
// where another peer has the boss.
void BossSuperChickA::attackHere(int32_t kind)
{
    ServerOnlyGuard guard;
    if (!guard.bSkip)
        rpc_local_attack(position.x, position.y, Unsent(position.z), kind);
}

// A request for the state already requested is ignored, so the volley goes
// through the idle state to fire again.
void BossSuperChickA::repeatVolley(int32_t volleys, double pause)
{
    // Kept before the requests below, since the pass through STATE_REPEAT may change state.
    const int32_t volleyState = state;
    // Called after a volley has been fired, so the count includes it: with a limit of 3 the calls
    // see 1, 2 and 3, and the third goes back to roaming.
    if (++volleyCount >= volleys) {
        // Bolts and eggs share this counter, so it must be back at zero before either run begins.
        volleyCount = 0;
        rpc_local_gotoState(STATE_ROAM, VOLLEY_REST);
        return;
    }
    rpc_local_gotoState(STATE_REPEAT, 0);
    rpc_local_gotoState(volleyState, pause);
}

void BossSuperChickA::local_attack(Half x, Half y, Unsent z, int32_t kind)
{
    switch (kind) {
    case ATTACK_WARNING:
        // The warning is only a picture, so peers that present nothing skip it; the shots below
        // are made without this test.
        if (bossPresentation::presents())
            showWarning(x, y, z);
        break;
    case ATTACK_BEAM:
        fireBeam(x, y, z);
        break;
    case ATTACK_CHARGE:
        shiverAndCharge(WARNING_RED);
        break;
    case ATTACK_BOLT_RING:
        fireBoltRing(x, y, z);
        break;
    case ATTACK_EGG:
        dropEgg(x, y, z);
        break;
    default:
        break;
    }
}

// Two red lines down the edges of the coming beam and the wedge between
// them, gone with the boss.
void BossSuperChickA::showWarning(float x, float y, float z)
{
    GameController& game = *GameController::current();
    const auto place = [&](OwnedSprite* sprite, float turn) {
        if (sprite)
            placeWarning(*sprite, this, {x, y, z}, turn, WARNING_RED, WARNING_SECONDS, game.zoom);
    };
    // The lines stand PI / 16 to either side of straight down, PI / 8 apart, which is BEAM_TAPER.
    // A change to the beam's width needs the same change here.
    for (float side : {1.0f, -1.0f})
        place(spawnWarningLine(game.lowerEffects, WARNING_LENGTH), -HALF_PI + side * PI / 16);
    place(effects::spawnEffect<StripSprite>(game.lowerEffects, effects::findSkin(u"warningBeam:1"), WARNING_LENGTH,
                                            BEAM_TAPER),
          -HALF_PI);
}

void BossSuperChickA::fireBeam(float x, float y, float z)
{
    auto* beam = formation::create<BulletTaperRings>([&](BulletTaperRings& shot) {
        // The direction and taper match those of the warning wedge, so the beam fills the area
        // that was marked.
        shot.rpc_local_fire(static_cast<OxaBase*>(this), x, y, z, -HALF_PI, BEAM_TAPER, BEAM_RATE, BEAM_FADE);
    });
    GameController::current()->enemyShots->rpc_local_addChild(beam);
}

void BossSuperChickA::fireBoltRing(float x, float y, float z)
{
    for (int i = 0; i < BOLTS_PER_RING; ++i) {
        // Each bolt draws its own angle, so the ring is not evenly spaced. The angle sets both
        // place and heading: at PI / 2 a bolt starts 100 units above the centre and flies straight
        // up.
        const float a = THEROLE->netRandom.getF(TWO_PI);
        auto* bolt = formation::create<BulletBolt1LargeMagenta>([&](BulletBolt1LargeMagenta& shot) {
            shot.rpc_local_fire(x + BOLT_RING_RADIUS * std::cos(a), y + BOLT_RING_RADIUS * std::sin(a), z, a,
                                BOLT_SPEED);
        });
        GameController::current()->enemyShots->rpc_local_addChild(bolt);
    }
    playSoundAt(u"zap4", {x, y, z}, -0.5f, -0.5f);
}

// From a box 200 units wide and deep below the body's centre, falling at 50
// to 250 units a second.
void BossSuperChickA::dropEgg(float x, float y, float z)
{
    // The offsets run from -50 to 50 across and from -100 to 0 down; a bodyScale of 2 makes that
    // 100 to each side and up to 200 below.
    const float dx = THEROLE->netRandom.getF(100) - 50;
    const float dy = THEROLE->netRandom.getF(100) - 100;
    const float speed = 50 + THEROLE->netRandom.getF(200);
    auto* egg = formation::create<Egg>([&](Egg& shot) {
        shot.rpc_local_fire(x + dx * bodyScale, y + dy * bodyScale, Unsent(z), -HALF_PI, speed, true, true);
    });
    GameController::current()->enemyShots->rpc_local_addChild(egg);
    playSoundAt(u"eggDrop", {x, y, z}, -0.25f, 0.25f);
}

// The same code writes and reads, so the order here is the packet's layout. The volley count goes
// along so that a copy made during a run carries on from the same volley.
void BossSuperChickA::netSerializeContents(Packet& packet)
{
    BossSuperChick::netSerializeContents(packet);
    formation::serializeScriptState(packet, *this);
    packet.doInt(volleyCount);
}

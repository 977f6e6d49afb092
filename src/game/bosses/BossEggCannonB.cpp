/*
 * Runs the cannon's fight as a timed state machine whose attacks grow with the damage stage.
 * Construction glides the cannon in and requests the first state; after that, local_onStateChange
 * starts an attack and requests the next state with a delay. Attacks pass through attackHere to
 * local_attack, which builds the shots, minions or warning lines at the position it was sent. The
 * repeating states share repeatCount, so each must leave it at zero. A change of damage stage
 * drops prizes at once, while the loop notices it at its next branch.
 */
#include "game/bosses/BossEggCannonB.h"

#include "engine/net/NetRole.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/NetRandom.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/bosses/BossMotherDuz4.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/MyRootObject.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/SoundAt.h"
#include "game/effects/SpriteEffects.h"
#include "game/enemies/CollectibleAtom.h"
#include "game/enemies/CollectibleGift.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletMetal.h"
#include "game/weapons/BulletBeam.h"
#include "game/weapons/BulletBolt.h"
#include "game/weapons/BulletFast.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(BossEggCannonB, 0xA9EAA049, BossEggCannon);
OXA_REGISTER_NAMED_RPC(BossEggCannonB, local_construct);
OXA_REGISTER_NAMED_RPC(BossEggCannonB, local_attack);
OXA_REGISTER_NAMED_RPC(BossEggCannonB, local_onStateChange);

using effects::HALF_PI;
using effects::PI;
using effects::TWO_PI;

namespace {

constexpr double GLIDE_SECONDS = 4.0;
constexpr float GLIDE_RATE = 0.25f;
constexpr double FIRST_ATTACK = 4.0;

// Counts from the start of MUZZLES: the first three entries get a warning line, while the arcs
// later fire from the whole table.
constexpr int WARNED_MUZZLES = 3;

// The script's beats, in seconds.
constexpr double GROMLET_PAUSE = 0.5;
constexpr int GROMLET_LAUNCHES = 6;
constexpr double CALM_REST = 4.0;
constexpr double BEFORE_WARNING = 3.0;
constexpr double WARNING_SECONDS = 1.0;
constexpr double ARC_SECONDS = 4.0;
constexpr double BOLT_PAUSE = 0.5;
constexpr int BOLT_VOLLEYS = 4;
constexpr double AFTER_BOLTS = 1.0;
constexpr double BEFORE_FLYOVER = 3.0;
constexpr double FLYOVER_SECONDS = 7.5;
constexpr double BEFORE_LASERS = 10.0;
constexpr double LASER_PAUSE = 0.5;
// Compared with <= after the count goes up, unlike the gromlet and bolt limits, so 14 here means
// 15 shots.
constexpr int LAST_LASER = 14;
constexpr double AFTER_LASERS = 2.0;

// The trembles: radius and how fast the figure shrinks away.
constexpr float GROMLET_TREMBLE = 9.0f;
constexpr float FLYOVER_TREMBLE = 15.0f;
constexpr float FLYOVER_SHRINK = 2.0f / 15.0f;
constexpr float LASER_TREMBLE = 6.0f;
constexpr float LASER_SHRINK = 2.0f;

// Gromlets: across the field between nine tenths of the top and bottom.
constexpr int GROMLETS = 4;
constexpr float GROMLET_SPREAD = 0.9f;
constexpr float GROMLET_SPEED = 300.0f;
constexpr float GROMLET_WEAVE = 20.0f;
constexpr double GROMLET_WEAVE_PACE = PI;
constexpr float GROMLET_SWING = 0.25f;
constexpr int32_t GROMLET_FRAMES = 17;
constexpr int32_t GROMLET_FIRST_FRAME = -32;
constexpr float GROMLET_EXIT = -1.1f;

constexpr int BOLTS = 3;
constexpr float BOLT_SPREAD = 0.75f;
constexpr float BOLT_SPEED = 384.0f;
constexpr uint32_t BOLT_RED = 0xFFFF0000;

constexpr float LANE_SPREAD = 0.8f;
constexpr float LASER_SPEED = 800.0f;

// The warning lines reach across the virtual screen's width.
constexpr float WARNING_LENGTH = 800.0f;
// Half a second longer than WARNING_SECONDS, so the lines are still due to show when the arcs
// begin.
constexpr double WARNING_LINE_SECONDS = 1.5;
constexpr uint32_t WARNING_ORANGE = 0xFFFF8000;

constexpr double ARC_RATE = 0.33;
constexpr double ARC_RAMP = 0.1;

// Prizes fall in from above the field, over most of its width.
constexpr float PRIZE_LEFT = -0.8f;
constexpr float PRIZE_SPREAD = 1.3f;
constexpr float PRIZE_ABOVE = 50.0f;

constexpr int DEBRIS_METAL = 7;
constexpr float EDGE_SPREAD = 0.75f;
constexpr int EDGE_BLASTS = 3;

}  // namespace

BossEggCannonB::BossEggCannonB()
{
    // The base constructor has already run, so these replace its values; clearing weakMask takes
    // away the weakness to DAMAGE_GLOP that it sets.
    points = POINTS;
    weakMask = 0;
    resistMask = 0;
}

void BossEggCannonB::local_construct()
{
    BossEggCannon::local_construct();
    maxHealth = HEALTH;
    rpc_local_setHealth(HEALTH, -1);
    const float outside = OUTSIDE * formation::playRect().right;
    formation::move(this)
        .angleMode(Navigator::ANGLE_NONE)
        .jumpTo(outside, 0, 0)
        .point(restingX(), 0, 0, {.fade = {CURVE_QUADRATIC_OUT, GLIDE_RATE}, .lifetime = GLIDE_SECONDS});
    // The delay equals GLIDE_SECONDS, so the first gromlets leave as the cannon comes to rest.
    // Change one and the other has to follow, or it attacks while still gliding or stands idle.
    rpc_local_gotoState(STATE_GROMLETS, FIRST_ATTACK);
}

void BossEggCannonB::attackHere(int32_t kind)
{
    // The guard leaves the sending to the host. The position travels with the call, so the attack
    // starts from the place sent and not from wherever a peer's own copy of the cannon happens to
    // be.
    ServerOnlyGuard guard;
    if (!guard.bSkip)
        rpc_local_attack(position.x, position.y, Unsent(position.z), kind);
}

// A request for the state already requested is ignored, so a repeat goes
// through the idle state.
void BossEggCannonB::repeatAfter(double seconds)
{
    // Read before the idle request, so the second request names the state being repeated whatever
    // the first does to it. The idle state has no case in local_onStateChange, so passing through
    // it fires nothing and leaves repeatCount alone.
    const int32_t again = state;
    rpc_local_gotoState(STATE_IDLE, 0);
    rpc_local_gotoState(again, seconds);
}

// The cannon shakes on a figure that shrinks to nothing.
void BossEggCannonB::tremble(float radius, float shrinkRate)
{
    formation::move(this).lissajous(radius, TWO_PI, shrinkRate, 0);
}

void BossEggCannonB::local_onStateChange()
{
    // Each case must request a successor, or the fight stops there. Stage 0 repeats the gromlets;
    // stage 1 adds the warning and the arcs; stage 2 adds the bolts after the arcs; stage 3 adds
    // the flyover after the bolts; stage 4 adds the lasers after the flyover. Each of these rounds
    // then returns to the gromlets.
    switch (state) {
    case STATE_GROMLETS:
        // The count is still zero only at the first launch of a round, so the six launches share
        // one tremble.
        if (repeatCount == 0)
            tremble(GROMLET_TREMBLE, 1.0f);
        attackHere(ATTACK_GROMLETS);
        runGromlets();
        break;
    case STATE_WARNING:
        attackHere(ATTACK_WARNING);
        playSoundAt(u"chargeWarning", position, 1.0f, 1.0f);
        rpc_local_gotoState(STATE_ARCS, WARNING_SECONDS);
        break;
    case STATE_ARCS:
        attackHere(ATTACK_ARCS);
        // The stage is read on entry, not when the delay runs out: reaching stage 2 during these
        // four seconds brings the bolts a round later.
        rpc_local_gotoState(damageStage >= 2 ? STATE_BOLTS : STATE_GROMLETS, ARC_SECONDS);
        break;
    case STATE_BOLTS:
        attackHere(ATTACK_BOLTS);
        runBolts();
        break;
    case STATE_FLYOVER:
        tremble(FLYOVER_TREMBLE, FLYOVER_SHRINK);
        attackHere(ATTACK_FLYOVER);
        playSoundAt(u"chargeWarning", position, 0, 0);
        rpc_local_gotoState(damageStage < 4 ? STATE_GROMLETS : STATE_LASERS,
                            damageStage < 4 ? FLYOVER_SECONDS : BEFORE_LASERS);
        break;
    case STATE_LASERS:
        // Not tied to repeatCount as with the gromlets, so the tremble starts afresh with each
        // shot.
        tremble(LASER_TREMBLE, LASER_SHRINK);
        attackHere(ATTACK_LASER);
        runLasers();
        break;
    default:
        break;
    }
}

void BossEggCannonB::runGromlets()
{
    // Counts the launch just made. Launches fall at 0, 0.5, 1, 1.5, 2 and 2.5 seconds; the sixth
    // brings the count to 6 and ends the round.
    if (++repeatCount < GROMLET_LAUNCHES) {
        repeatAfter(GROMLET_PAUSE);
        return;
    }
    // Must be cleared before moving on. Left at 6, it would make runBolts count to 7 and stop
    // after a single volley.
    repeatCount = 0;
    // At stage 0 the next state is this same one, so it has to go through repeatAfter; a direct
    // request would be ignored and the fight would stall.
    if (damageStage == 0)
        repeatAfter(CALM_REST);
    else
        rpc_local_gotoState(STATE_WARNING, BEFORE_WARNING);
}

void BossEggCannonB::runBolts()
{
    // Four volleys, at 0, 0.5, 1 and 1.5 seconds, with up to three bolts in each.
    if (++repeatCount < BOLT_VOLLEYS) {
        repeatAfter(BOLT_PAUSE);
        return;
    }
    repeatCount = 0;
    if (damageStage < 3)
        rpc_local_gotoState(STATE_GROMLETS, AFTER_BOLTS);
    else
        rpc_local_gotoState(STATE_FLYOVER, BEFORE_FLYOVER);
}

void BossEggCannonB::runLasers()
{
    // Shots 1 to 14 ask for another and the 15th does not. At half a second apart they span seven
    // seconds, and the gromlets return two seconds after the last.
    if (++repeatCount <= LAST_LASER) {
        repeatAfter(LASER_PAUSE);
        return;
    }
    repeatCount = 0;
    rpc_local_gotoState(STATE_GROMLETS, AFTER_LASERS);
}

void BossEggCannonB::local_attack(Half x, Half y, Unsent z, int32_t kind)
{
    switch (kind) {
    case ATTACK_GROMLETS:
        launchGromlets(x, y, z);
        break;
    case ATTACK_BOLTS:
        fireAimedBolts(x, y, z);
        break;
    case ATTACK_LASER:
        fireLaser();
        break;
    case ATTACK_FLYOVER:
        sendFlyover();
        break;
    case ATTACK_WARNING:
        // The lines are display alone, so the whole attack can be skipped here. The arcs are real
        // shots, so fireArcs leaves out just its flares when the field is not presented.
        if (isFieldPresented())
            showWarnings(x, y, z);
        break;
    case ATTACK_ARCS:
        fireArcs(x, y, z);
        break;
    default:
        break;
    }
}

// Four gromlets weave across the field from the right edge, each looking at
// the ship of whoever watches, and leave on the far side.
void BossEggCannonB::launchGromlets(float x, float y, Unsent z)
{
    NetRandom& random = THEROLE->netRandom;
    const formation::PlayRect rect = formation::playRect();
    for (int i = 0; i < GROMLETS; ++i) {
        // With a top of 300 the lane lies between -270 and 270. Lanes are drawn independently, so
        // two gromlets may fly close together.
        const float lane = -GROMLET_SPREAD * rect.top + random.getF(2 * GROMLET_SPREAD * rect.top);
        auto* gromlet = formation::construct<GromletMetalMinion>();
        rpc_local_addChild(gromlet);
        gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
        // A draw from 0 to 16 is shifted to a frame from -32 to -16.
        gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES,
                                        int32_t(random.getI(GROMLET_FRAMES)) + GROMLET_FIRST_FRAME);
        const float phase = random.getF(TWO_PI);
        auto* weave = formation::create<NavTargetBezierWobble>([&](NavTargetBezierWobble& path) {
            path.rpc_local_setWobble(GROMLET_SPEED, false, GROMLET_WEAVE, GROMLET_WEAVE_PACE, phase, GROMLET_SWING);
        });
        weave->rpc_local_setPathStyle(BezierPath::STYLE_CHORDS);
        // Both points share one height, so the path itself is level and the weaving comes from the
        // wobble alone. With a right edge at 400 it ends at -440, beyond the far side.
        weave->rpc_local_addPoint(rect.right, lane, Unsent(0), 0, 0, Unsent(0));
        weave->rpc_local_addPoint(GROMLET_EXIT * rect.right, lane, Unsent(0), 0, 0, Unsent(0));
        gromlet->navigator->rpc_local_addTarget(weave);
        // Queued after the path, so the gromlet is removed once it has flown across; queued first,
        // it would go before it set out.
        formation::move(gromlet).kill();
    }
    playSoundAt(u"zap5", {x, y, float(z)}, 0, 0);
}

// The host alone picks the targets; every peer hears the shot.
void BossEggCannonB::fireAimedBolts(float x, float y, Unsent z)
{
    ServerOnlyGuard guard;
    if (!guard.bSkip) {
        const auto* root = static_cast<MyRootObject*>(THEROLE->root);
        const formation::PlayRect rect = formation::playRect();
        const float zoom = GameController::current()->zoom;
        for (int i = 0; i < BOLTS; ++i) {
            // Drawn anew for each bolt, so the three may chase different ships or all the same
            // one.
            const PlayerInfo* player = root->findRandomPlayerInfo_local();
            const PlayerObject* ship = player ? player->getShip() : nullptr;
            // No player or no ship costs this bolt alone; the loop still tries the others.
            if (!ship)
                continue;
            // The bolts start at three heights on the right edge: with a top of 300, at -225, 0
            // and 225.
            const Vec3 from{rect.right, -BOLT_SPREAD * rect.top + 2 * BOLT_SPREAD * rect.top * float(i) / (BOLTS - 1),
                            0};
            // Aims at where the ship is now, without leading its movement.
            const float heading = std::atan2(ship->position.y - from.y, ship->position.x - from.x);
            auto* bolt = formation::create<BulletBolt2HugeB>([&](BulletBolt2HugeB& shot) {
                shot.color = BOLT_RED;
                shot.rpc_local_fire(from.x, from.y, from.z, heading, BOLT_SPEED * zoom);
            });
            GameController::current()->enemyShots->rpc_local_addChild(bolt);
        }
    }
    playSoundAt(u"zap6", {x, y, float(z)}, 0, 0);
}

// Eight lanes evenly from low to high over most of the field's height.
float BossEggCannonB::laneHeight(int lane, float top)
{
    // With eight lanes and a top of 300, lane 0 lies at -240, lane 7 at 240, and neighbours are
    // about 69 apart. LANES must be at least 2, or the division is by zero.
    return -LANE_SPREAD * top + 2 * LANE_SPREAD * top * float(lane) / float(LANES - 1);
}

// Never twice in a row along the same lane.
void BossEggCannonB::fireLaser()
{
    int32_t lane = int32_t(THEROLE->netRandom.getI(LANES));
    // Ends because there is more than one lane to choose from; with a single lane it would loop
    // for ever on the second shot.
    while (lane == lastLaserLane)
        lane = int32_t(THEROLE->netRandom.getI(LANES));
    lastLaserLane = lane;
    const formation::PlayRect rect = formation::playRect();
    const float y = laneHeight(lane, rect.top);
    auto* laser = formation::create<BulletThickLaser>([&](BulletThickLaser& shot) {
        shot.rpc_local_fire(static_cast<PlayerInfo*>(nullptr), rect.right, y, 0, PI, LASER_SPEED);
    });
    GameController::current()->enemyShots->rpc_local_addChild(laser);
    playSoundAt(u"zap2", {rect.right, y, 0}, 0, 0.1f);
}

void BossEggCannonB::sendFlyover()
{
    rpc_local_addChild(formation::construct<BossMotherDuz4B>());
}

// Lines across the field from the side guns and the barrel, gone with the
// cannon.
void BossEggCannonB::showWarnings(float x, float y, Unsent z)
{
    GameController& game = *GameController::current();
    for (int i = 0; i < WARNED_MUZZLES; ++i) {
        // A line may fail to be made, in which case this muzzle simply goes without one.
        if (StretchSprite* line = spawnWarningLine(game.lowerEffects, WARNING_LENGTH))
            placeWarning(*line, this, Vec3{x, y, float(z)} + MUZZLES[i] * game.zoom, -PI, WARNING_ORANGE,
                         WARNING_LINE_SECONDS, game.zoom);
    }
}

void BossEggCannonB::fireArcs(float x, float y, Unsent z)
{
    GameController& game = *GameController::current();
    for (size_t i = 0; i < std::size(MUZZLES); ++i) {
        // The offsets are in the cannon's own units. The base scales the cannon by the zoom, so
        // they need the same factor to stay on its muzzles.
        const Vec3 from = Vec3{x, y, float(z)} + MUZZLES[i] * game.zoom;
        auto* arc = formation::create<BulletElectricityArcBeam>([&](BulletElectricityArcBeam& beam) {
            beam.rpc_local_fire(static_cast<OxaBase*>(this), from.x, from.y, from.z, PI, ARC_RATE, ARC_RAMP);
        });
        game.enemyShots->rpc_local_addChild(arc);
        if (isFieldPresented()) {
            // The last muzzle in the table gets the larger flare: at a zoom of 1.5 it is 4.5
            // against 3 for the others.
            const float flare = (i + 1 == std::size(MUZZLES) ? 3.0f : 2.0f) * game.zoom;
            effects::spawnEffect<FlashSprite>(game.upperEffects, effects::findSkin(u"flareMy:1"), from, 0xFFFFFFFFu,
                                              flare, ARC_RATE);
        }
    }
}

void BossEggCannonB::onDamageStageChanged()
{
    // Prizes are part of the game and draw from netRandom, so they stay outside the presentation
    // check; the effects below do not touch the game.
    dropStagePrizes();
    if (isFieldPresented())
        showStageChange();
}

// Atoms and weapon gifts fall in from above the field for everyone.
void BossEggCannonB::dropStagePrizes()
{
    NetRandom& random = THEROLE->netRandom;
    const formation::PlayRect rect = formation::playRect();
    // With a right edge at 400, x runs from -320 to 200, which keeps the prizes well clear of the
    // cannon's edge.
    const auto drawX = [&] { return PRIZE_LEFT * rect.right + random.getF(PRIZE_SPREAD * rect.right); };
    const float y = rect.top + PRIZE_ABOVE;
    OxaBase* list = GameController::current()->collectibles;
    // STAGE_PRIZES counts each kind separately, so twice that many objects fall.
    for (int i = 0; i < STAGE_PRIZES; ++i) {
        const float x = drawX();
        list->rpc_local_addChild(formation::create<CollectibleAtom>(
            [&](CollectibleAtom& atom) { atom.rpc_local_spawn(x, y, Unsent(0), static_cast<PlayerInfo*>(nullptr)); }));
    }
    for (int i = 0; i < STAGE_PRIZES; ++i) {
        const int32_t type = randomGiftType(true);
        const float x = drawX();
        list->rpc_local_addChild(
            formation::create<CollectibleGift>([&](CollectibleGift& gift) { gift.rpc_local_spawn(type, x, y,
                                                                                                 Unsent(0)); }));
    }
}

void BossEggCannonB::showStageChange()
{
    GameController& game = *GameController::current();
    const formation::PlayRect rect = formation::playRect();
    const struct {
        uint32_t colour;
        double rate;
    } rings[] = {{0xFF0000FFu, 1.0}, {0x00FF80FFu, 0.8}, {0xFFFF00FFu, 0.6}};
    for (const auto& ring : rings)
        effects::spawnTurnedRing(game.lowerEffects, Vec3{rect.right, 0, 0}, ring.colour, 2 * rect.width(), ring.rate);
    const float s = scale.x;
    for (int i = 0; i < EDGE_BLASTS; ++i) {
        // Gives -0.75, 0 and 0.75 of the top, so one burst sits at the middle of the edge and the
        // others evenly to either side.
        const float y = -EDGE_SPREAD * rect.top + 2 * EDGE_SPREAD * rect.top * float(i) / float(EDGE_BLASTS - 1);
        effects::spawnEffect<DebrisBurst>(game.upperEffects, DEBRIS_METAL, 20, Vec3{rect.right, y, 0},
                                          Spray{PI, HALF_PI, 300 * s, 600 * s, 0.5f * s, 0.75f * s}, false, 0.5, 0.0);
    }
    playSoundAt(u"explosionMetalLarge", position, 0, 0);
    playGameStream(u"soundSuspense");
    shakeField(0.05f, 1.0);
}

void BossEggCannonB::netSerializeContents(Packet& packet)
{
    // Reading and writing run through these same calls, so their order is the packet's layout; a
    // new field must keep one place for both.
    BossEggCannon::netSerializeContents(packet);
    formation::serializeScriptState(packet, *this);
    // Decides which draws fireLaser rejects, so a peer with another value could pick a different
    // lane and use up a different number of draws.
    packet.doInt(lastLaserLane);
    // Lets a peer that receives the cannon in mid-round carry on the count instead of starting the
    // round again.
    packet.doInt(repeatCount);
}

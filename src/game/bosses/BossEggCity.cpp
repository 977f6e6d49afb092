/*
 * Runs a boss that wanders along the field's left side and attacks on a timed state script. Each
 * attacking state fires one attack and schedules what follows, so tick has nothing to poll. The
 * script runs on every peer, but only the host turns a state into an attack call, which then
 * reaches every peer with its place and kind. volleyCount and cycleCount steer the script between
 * chicks, bolts and the beam fan, while sweepAngle and sweepOrigin carry the fan from its warning
 * to its beams.
 */
#include "game/bosses/BossEggCity.h"

#include "engine/base/EngineCore.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/MyRootObject.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/SoundAt.h"
#include "game/effects/SpriteEffects.h"
#include "game/enemies/Chick.h"
#include "game/enemies/CollectibleGift.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletBody.h"
#include "game/weapons/BulletBeam.h"
#include "game/weapons/BulletBolt.h"

#include <cmath>

// The five methods named here are the ones the header declares with OXA_RPC; keep the two lists in
// step.
OXA_REGISTER_CLASS_ID(BossEggCity, 0x4F192CC3, EnemyGroup);
OXA_REGISTER_NAMED_RPC(BossEggCity, local_construct);
OXA_REGISTER_NAMED_RPC(BossEggCity, local_attack);
OXA_REGISTER_NAMED_RPC(BossEggCity, local_onDamageTaken);
OXA_REGISTER_NAMED_RPC(BossEggCity, local_onDeath);
OXA_REGISTER_NAMED_RPC(BossEggCity, local_onStateChange);

using effects::HALF_PI;
using effects::PI;
using effects::TWO_PI;

namespace {

constexpr uint32_t WEAK_KINDS = 2;
constexpr uint32_t RESISTED_KINDS = 16;
constexpr uint32_t DEBUG_TINT = 0x40FFFFFF;

// The city's own hit circles, scaled with it.
constexpr struct {
    float x;
    float y;
    float radius;
} HIT_CIRCLES[] = {{0, -40, 200}, {0, 70, 180}};

// The entry from beyond the -x edge, in half widths, and the strip it then
// wanders through, in fractions of the half sizes.
constexpr float ENTRY_X = -1.6f;
constexpr float WANDER_SPEED = 100.0f;
constexpr float WANDER_TANGENT = 400.0f;
// With a half width of 400 the strip runs from x = -360 to x = -200. The top is the larger number
// because y grows upwards.
constexpr float STRIP_LEFT = -0.9f;
constexpr float STRIP_TOP = 0.5f;
constexpr float STRIP_RIGHT = -0.5f;
constexpr float STRIP_BOTTOM = -0.5f;
// The entry leg goes once; the wander repeats for as long as the city lives.
constexpr int32_t LOOP_FROM = 2;

// The rhythm: pauses between the shots of a burst, rests after a burst,
// the warning's lead and the beams' burn.
constexpr double FIRST_ATTACK = 4.0;
constexpr double SHOT_PAUSE = 0.25;
constexpr double BURST_REST = 3.0;
// Used both as the wait before the beams fire and as the time given to the wedges, so a change
// moves the two together.
constexpr double WARNING_SECONDS = 1.0;

// The chicks launch from the far half of a circle round the centre and dive
// straight across the field, weaving, to beyond its +x edge.
constexpr float LAUNCH_RADIUS = 180.0f;
constexpr float CHICK_SPEED = 300.0f;
constexpr float CHICK_WEAVE = 20.0f;
constexpr double CHICK_WEAVE_RATE = PI;
constexpr float CHICK_SWING = 0.25f;
constexpr float CHICK_EXIT_X = 1.1f;

constexpr float FAN_CENTRE = PI / 8;
// Shared by the wedges and the beams, so the warning is drawn with the taper the beams will have.
constexpr float BEAM_TAPER = PI / 32;
constexpr double BEAM_RATE = 0.5;
constexpr double BEAM_FADE = 0.125;
constexpr uint32_t WARNING_RED = 0xFFFF0000;
// Past the virtual screen's diagonal.
constexpr float WARNING_LENGTH = 800.0f * 1.414f;

constexpr float BOLT_LEAD = 100.0f;
constexpr float BOLT_SPEED = 384.0f;

constexpr float GIFT_SPREAD = 150.0f;

}  // namespace

BossEggCity::BossEggCity()
{
    pSkin = findSkin(u"bossEggCity", 0);
    bChildrenBehind = true;
    // Chicks come and go as children, and the city has to outlive the moments when it has none.
    bRemoveWhenEmpty = false;
    bCountsForStats = true;
    bPrimary = true;
    weakMask = WEAK_KINDS;
    resistMask = RESISTED_KINDS;
    points = POINTS;
}

// Dividing by BEAMS - 1 puts a beam on both ends of the quarter turn. Round a centre of PI / 8,
// beam 0 points at -PI / 8, beam 7 at 3 PI / 8, and neighbours lie PI / 14 apart.
float BossEggCity::beamAngle(int i, float centre)
{
    return float(i) / float(BEAMS - 1) * HALF_PI - PI / 4 + centre;
}

void BossEggCity::local_construct()
{
    Enemy::local_construct();
    rpc_local_setHealth(HEALTH, -1);
    // The attacks multiply their distances by this scale, so launch points, the bolt's lead and
    // the spread of gifts follow the zoom.
    setScaleXY(GameController::current()->zoom);
    const float halfWidth = formation::playRect().halfWidth();
    formation::move(this)
        .repeat(LOOP_FROM)
        .angleMode(Navigator::ANGLE_BANK_HALF)
        .jumpTo(ENTRY_X * halfWidth, 0, 0)
        .wander({.speed = WANDER_SPEED,
                 .left = STRIP_LEFT,
                 .top = STRIP_TOP,
                 .right = STRIP_RIGHT,
                 .bottom = STRIP_BOTTOM,
                 .tangentLength = WANDER_TANGENT});
    for (const auto& c : HIT_CIRCLES)
        addBodyCircle(*this, c.x, c.y, c.radius);
    // The first burst waits four seconds, while the flight queued above is already under way.
    rpc_local_gotoState(STATE_CHICKS, FIRST_ATTACK);
}

void BossEggCity::tick(double time, double dt)
{
    EnemyGroup::tick(time, dt);
}

void BossEggCity::render()
{
    // A developer's tint is drawn, never kept: the colour is replicated.
    const uint32_t kept = color;
    if (OXA_CORE->debugLevel & DEBUG_ENEMIES)
        color = DEBUG_TINT;
    Enemy::render();
    color = kept;
}

// Runs on every peer and keeps the cycle going: each attacking case ends by requesting a later
// state, directly or through its after method. A new attacking state that requests nothing would
// stop the boss attacking for good.
void BossEggCity::local_onStateChange()
{
    switch (state) {
    case STATE_CHICKS:
        attackFrom(position, ATTACK_CHICKS);
        afterChickVolley();
        break;
    case STATE_WARN:
        sweepAngle = FAN_CENTRE;
        // The city wanders on during the warning, so its place is kept here and the beams start
        // where the wedges were shown. Both values must be set before the attack goes out, because
        // showWarning reads sweepAngle from the object and the call does not carry it.
        sweepOrigin = position;
        attackFrom(sweepOrigin, ATTACK_WARNING);
        rpc_local_gotoState(STATE_BEAMS, WARNING_SECONDS);
        break;
    case STATE_BEAMS:
        attackFrom(sweepOrigin, ATTACK_BEAMS);
        rpc_local_gotoState(STATE_CHICKS, BURST_REST);
        break;
    case STATE_BOLTS:
        attackFrom(position, ATTACK_BOLT);
        afterBolt();
        break;
    default:
        break;
    }
}

// The state fires first and is counted afterwards: counts 1 to 5 repeat it after a quarter second,
// and the sixth volley ends the burst. The reset to 0 matters because the bolt series uses the
// same counter.
void BossEggCity::afterChickVolley()
{
    if (++volleyCount < CHICK_VOLLEYS) {
        repeatState(SHOT_PAUSE);
        return;
    }
    volleyCount = 0;
    ++cycleCount;
    // cycleCount has already gone up, so bursts 1, 2 and 3 lead to bolts and burst 4 to the
    // warning, then again burst 8. It is not reset between cycles.
    rpc_local_gotoState(cycleCount % BURSTS_PER_FAN == 0 ? STATE_WARN : STATE_BOLTS, BURST_REST);
}

void BossEggCity::afterBolt()
{
    if (++volleyCount < BOLTS_PER_SERIES) {
        repeatState(SHOT_PAUSE);
        return;
    }
    volleyCount = 0;
    rpc_local_gotoState(STATE_CHICKS, BURST_REST);
}

// A request for the state already requested is ignored, so the burst goes
// through the idle state to fire again.
void BossEggCity::repeatState(double pause)
{
    // Read before the first request, so the second one names the burst's state whatever the idle
    // request does to the field.
    const int32_t again = state;
    rpc_local_gotoState(STATE_REPEAT, 0);
    rpc_local_gotoState(again, pause);
}

void BossEggCity::attackFrom(const Vec3& at, int32_t kind)
{
    ServerOnlyGuard guard;
    if (!guard.bSkip)
        rpc_local_attack(at.x, at.y, Unsent(at.z), kind);
}

void BossEggCity::local_attack(Half x, Half y, Unsent z, int32_t kind)
{
    const Vec3 at{x, y, float(z)};
    switch (kind) {
    case ATTACK_CHICKS:
        launchChicks(at);
        break;
    case ATTACK_WARNING:
        // The wedges are only a picture, so a peer that does not present the field can skip them.
        // The other kinds create chicks or shots and must run regardless.
        if (isFieldPresented())
            showWarning(at);
        break;
    case ATTACK_BEAMS:
        fireBeams(at);
        break;
    case ATTACK_BOLT:
        fireBolt(at);
        break;
    default:
        break;
    }
}

// Each chick draws its launch angle, then its weave's phase.
void BossEggCity::launchChicks(const Vec3& at)
{
    const float s = scale.x;
    const float exitX = CHICK_EXIT_X * formation::playRect().halfWidth();
    for (int i = 0; i < CHICKS_PER_VOLLEY; ++i) {
        // The angle lies between PI / 2 and 3 PI / 2, where the cosine is not positive. An angle
        // of PI puts the chick 180 units left of the centre at scale 1.
        const float a = HALF_PI + THEROLE->netRandom.getF(PI);
        const Vec3 from = position + Vec3{std::cos(a), std::sin(a), 0} * (LAUNCH_RADIUS * s);
        auto* chick = formation::construct<ChickMinion>();
        rpc_local_addChild(chick);
        const float phase = THEROLE->netRandom.getF(TWO_PI);
        auto* dive = formation::create<NavTargetBezierWobble>([&](NavTargetBezierWobble& path) {
            path.rpc_local_setWobble(CHICK_SPEED, false, CHICK_WEAVE, CHICK_WEAVE_RATE, phase, CHICK_SWING);
        });
        dive->rpc_local_setPathStyle(int32_t(BezierPath::STYLE_CHORDS));
        dive->rpc_local_addPoint(from.x, from.y, Unsent(from.z), 0.0f, 0.0f, Unsent(0));
        // The end point keeps the start's y and both tangents are zero, so the underlying line is
        // level and the wobble alone bends it. With a half width of 400 it ends at x = 440.
        dive->rpc_local_addPoint(exitX, from.y, Unsent(0), 0.0f, 0.0f, Unsent(0));
        chick->getNavigator()->rpc_local_addTarget(dive);
        // Queued behind the dive, so the chick is removed once it has crossed the field.
        formation::move(chick).kill();
    }
    playSoundAt(u"zap5", at, 0, 0);
}

void BossEggCity::showWarning(const Vec3& at)
{
    GameController& game = *GameController::current();
    for (int i = 0; i < BEAMS; ++i) {
        auto* wedge = effects::spawnEffect<StripSprite>(game.lowerEffects, effects::findSkin(u"warningBeam:1"),
                                                        WARNING_LENGTH, BEAM_TAPER);
        // The spawn can yield null, in which case that wedge is left out and the rest still
        // appear.
        if (wedge)
            placeWarning(*wedge, this, at, beamAngle(i, sweepAngle), WARNING_RED, WARNING_SECONDS, game.zoom);
    }
}

void BossEggCity::fireBeams(const Vec3& at)
{
    for (int i = 0; i < BEAMS; ++i) {
        // Takes the same index and sweepAngle as showWarning, so each beam burns along the wedge
        // that announced it.
        const float angle = beamAngle(i, sweepAngle);
        auto* beam = formation::create<BulletTaperElectro>([&](BulletTaperElectro& shot) {
            shot.rpc_local_fire(static_cast<OxaBase*>(this), at.x, at.y, at.z, angle, BEAM_TAPER, BEAM_RATE,
                                BEAM_FADE);
        });
        GameController::current()->enemyShots->rpc_local_addChild(beam);
    }
}

// The host picks the player, living or not; a player without a ship is
// skipped, and the clients receive the bolt as the host made it.
void BossEggCity::fireBolt(const Vec3& at)
{
    {
        // The inner block limits the guard to choosing and creating the bolt. The sound below lies
        // outside it and plays on every peer, even when no bolt was fired.
        ServerOnlyGuard guard;
        const PlayerInfo* player =
            guard.bSkip ? nullptr : static_cast<MyRootObject*>(THEROLE->root)->findRandomPlayerInfo_local();
        const PlayerObject* ship = player ? player->getShip() : nullptr;
        if (ship) {
            GameController& game = *GameController::current();
            const Vec3 d = (ship->position - at).normalized();
            // The bolt starts ahead of the centre on the line to the ship: 100 units at scale 1,
            // or 50 at scale 0.5. Its heading comes from the same direction, so it flies straight
            // at where the ship was when fired.
            const Vec3 start = at + d * (BOLT_LEAD * scale.x);
            const float heading = std::atan2(d.y, d.x);
            auto* bolt = formation::create<BulletBolt2Huge>([&](BulletBolt2Huge& shot) {
                shot.rpc_local_fire(start.x, start.y, start.z, heading, BOLT_SPEED * game.zoom);
            });
            game.enemyShots->rpc_local_addChild(bolt);
        }
    }
    playSoundAt(u"zap6", at, 0, 0);
}

void BossEggCity::local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled)
{
    EnemyGroup::local_onDamageTaken(bullet, x, y, z, bKilled);
    if (!isFieldPresented())
        return;
    const Vec3 at{x, y, float(z)};
    if (effects::highDetail())
        effects::spawnEffect<ExplosionBurst>(GameController::current()->upperEffects, 1, at,
                                             Cone{0, 20, 0, TWO_PI}, 0.5f, 1.0f, 0xFFFFFFFFu, 0.5, 1.0);
    // The killing hit stays silent here because showDeath plays the boss explosion.
    if (!bKilled)
        playSoundAt(u"explosionSmall", at, -0.4f, 0.0f);
}

// Bolts and beams live in enemyShots, so clearing that list removes them at death, along with
// whatever other enemy shots it holds. The gifts do not depend on the field being presented; the
// effects do.
void BossEggCity::local_onDeath(OxaBase* killer)
{
    EnemyGroup::local_onDeath(killer);
    GameController::current()->enemyShots->rpc_local_deleteAllChildren();
    dropGifts();
    if (isFieldPresented())
        showDeath();
}

// The types and places come from the host's own generator.
void BossEggCity::dropGifts()
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const float spread = GIFT_SPREAD * scale.x;
    for (int i = 0; i < GIFTS; ++i) {
        // Maps a unit draw to either side of the centre: 0.75 becomes 0.5, which is 75 units at
        // scale 1. The two axes are drawn separately, so the gifts fall within a square.
        const float dx = (2 * effects::randomUnit() - 1) * spread;
        const float dy = (2 * effects::randomUnit() - 1) * spread;
        const int32_t type = randomGiftType(false);
        auto* gift = formation::create<CollectibleGift>([&](CollectibleGift& item) {
            item.rpc_local_spawn(type, position.x + dx, position.y + dy, Unsent(position.z));
        });
        GameController::current()->collectibles->rpc_local_addChild(gift);
    }
}

// The distances, speeds and sizes passed here are multiplied by the city's scale, so the blast
// keeps its proportion to the body at any zoom.
void BossEggCity::showDeath()
{
    GameController& game = *GameController::current();
    const float s = scale.x;
    const Vec3 at = position;
    constexpr int BLUE_FIREBALLS = 4;
    if (effects::highDetail())
        effects::spawnEffect<FireballBurst>(game.upperEffects, effects::FrameList(), 10, at,
                                            Spray{HALF_PI, TWO_PI, 200 * s, 600 * s, 0.4f * s, 0.8f * s},
                                            BLUE_FIREBALLS, 0.5, 0.25);
    effects::spawnEffect<ExpandingRing>(game.upperEffects, effects::findSkin(u"ringB:0"), at, 0xFF0000FFu, 1200 * s,
                                        0.5, 1.0);
    Skin* flare = effects::findSkin(u"flareBig:0");
    effects::spawnEffect<FlashSprite>(game.upperEffects, flare, at, 0xFF0000FFu, 16 * s, 2.0);
    effects::spawnEffect<FlashSprite>(game.upperEffects, flare, at, 0xFFFFFFFFu, 12 * s, 2.0);
    playSoundAt(u"explosionBoss", at, 0, 0);
    shakeField(0.12f, 2.5);
}

// A joining peer continues the same rhythm; counts or a fan centre that no
// fight reaches fail the read.
void BossEggCity::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    formation::serializeScriptState(packet, *this);
    // The same calls write and read, so the order of fields is the format and must match on both
    // ends.
    packet.doInt(volleyCount);
    packet.doInt(cycleCount);
    packet.doBytes(&sweepAngle, sizeof sweepAngle);
    if (packet.bWriting)
        return;
    // A count is back at 0 before a state ends its run, so 0 to 5 covers chick bursts and the
    // shorter bolt series alike.
    const bool bCountsFit = volleyCount >= 0 && volleyCount < CHICK_VOLLEYS && cycleCount >= 0;
    // Written as a negated comparison so that a NaN angle, which compares false with everything,
    // is rejected too.
    if (!bCountsFit || !(std::fabs(sweepAngle) <= PI))
        packet.fail();
}

/*
 * Moves, animates and draws a chick put together from separate parts, with its look taken from a
 * ChickBossLook. The navigator supplies the place and angle, bobPhase supplies the breath, and
 * tick turns both into a transform that updateVisuals hands to the parts. A hit sets hitShake to
 * 1, which feeds the wobble, the limb tremor and the face until it has decayed. That shake lives
 * only on presenting peers, while the phase travels in the packet. The flight helpers fill the
 * navigator's queue, and flightOver tells a boss script when it has run empty.
 */
#include "game/bosses/ChickBossBody.h"

#include "engine/base/EngineCore.h"
#include "engine/base/InterpolationCurve.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/weapons/BossPresentation.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"
#include "game/effects/BendSkin.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/SpriteEffects.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletBody.h"

#include <algorithm>
#include <cmath>

using effects::HALF_PI;
using effects::PI;
using effects::TWO_PI;

namespace {

// The limbs swing from -pi/4 to about 5 pi/16 with the breath.
constexpr float LIMB_SWING = 1.7671459317f;
constexpr float LIMB_LOW = 0.7853981853f;
constexpr float LIMB_TREMOR = 0.25f;
constexpr float APRON_RATE = 4.0f;
constexpr Vec3 APRON_PLACE{0, 20, 0};
// The limbs reach out from the middle of their strip's left edge.
constexpr int LEFT_EDGE = 4;
// The centres of the belly and the two wings, in the body's own frame.
constexpr struct {
    float x;
    float y;
} HIT_CENTRES[] = {{0, -32}, {64, 0}, {-64, 0}};

constexpr float FLIGHT_SPEED = 200.0f;
constexpr float TANGENT = 200.0f;
// The roaming box, in fractions of the play field's half sizes.
constexpr RawFloat ROAM_LEFT{-0.8f};
constexpr RawFloat ROAM_TOP{0.8f};
constexpr RawFloat ROAM_RIGHT{0.8f};
// The bottom stops at -0.5 where the other sides reach 0.8, which leaves the lowest quarter of the
// field outside the box.
constexpr RawFloat ROAM_BOTTOM{-0.5f};

constexpr float SHIVER_RADIUS = 10.0f;
constexpr float SHIVER_CYCLES = 5.0f;
constexpr float SHIVER_SHRINK = 1.0f;

// Strict on one side only, so a phase that lands exactly on a mark counts once, on the next tick.
// A tick that wraps, say from 0.98 to 0.02, matches nothing, so marks have to lie clear of the
// wrap.
bool crossed(float before, float after, float mark)
{
    return before <= mark && after > mark;
}

}  // namespace

ChickBossBody::ChickBossBody(const ChickBossLook& look) : look(look), bodyScale(look.bodyScale)
{
    resistMask = look.resistMask;
    weakMask = look.weakMask;
    // The kind indexes the carry arrays directly, so it must be within their range; of two entries
    // with the same kind the later one wins.
    for (const ChickBossLook::Carry& item : look.carried) {
        carryChance[item.kind] = item.chance;
        carryCount[item.kind] = item.count;
    }
    body.pSkin = findSkin(look.bodySheet, 0);
    if (look.bOverlay)
        bodyOverlay.pSkin = findSkin(look.bodySheet, 1);
    bodyOverlay.bHidden = !look.bOverlay;
    apron.bHidden = !look.bApron;
    // Frame 2 of the limb sheet is the strip that bends; the frames from 0 up go to the stiff limb
    // pieces below.
    const Skin* strip = findSkin(look.limbSheet, 2);
    for (Renderable& limb : limbStrips) {
        auto* bend = new BendSkin;
        bend->numSegments = effects::highDetail() ? 16 : 8;
        bend->setSourceSkin(strip);
        bend->allocate();
        bend->setAnchor(LEFT_EDGE);
        limb.pSkin = bend;
        limb.bOwnsSkin = true;
    }
    // Mirrored by its scale, so the same bend value swings both limbs symmetrically.
    limbStrips[1].scale = {-1, 1, 1};
    for (size_t i = 0; i < limbPieces.size(); ++i)
        limbPieces[i].pSkin = findSkin(look.limbSheet, int(i));
    headFrames = effects::FrameList(bossPresentation::findTexture(look.headSheet));
    head.pSkin = headFrames.atProgress(0);
    // Without an apron its frame list stays empty, which is why animate makes the same test before
    // reading from it.
    if (!look.bApron)
        return;
    apronFrames = effects::FrameList(bossPresentation::findTexture(u"ironchefApron"));
    apron.pSkin = apronFrames.atPhase(0);
    apron.position = APRON_PLACE;
    apron.color = look.apronTint;
}

void ChickBossBody::local_construct()
{
    Enemy::local_construct();
    rpc_local_setHealth(initialHealth, -1);
    navigator->rpc_local_setAngleMode(look.angleMode);
    // A random start keeps chicks made together from breathing in step.
    bobPhase = THEROLE->netRandom.getF(1.0f);
    // Radii are matched to centres by index: belly first, then the wing at positive x, then the
    // other. The look needs a radius for each of the three.
    for (size_t i = 0; i < std::size(HIT_CENTRES); ++i)
        addBodyCircle(*this, HIT_CENTRES[i].x, HIT_CENTRES[i].y, look.circleRadii[i]);
    // The parts wait where the chick waits until its first tick: left where
    // they were made, at the field's middle, they would show there in the
    // frame that brings the chick to a client.
    updateVisuals();
}

void ChickBossBody::tick(double time, double dt)
{
    // The navigator moves first because placeBody reads its position and angle.
    if (navigator)
        navigator->tick(time, dt);
    // Kept from before the step, so animate can tell which squeak marks this tick has passed.
    const float previousPhase = bobPhase;
    bobPhase = std::fmod(bobPhase + BREATH_RATE * float(dt), 1.0f);
    placeBody(std::cos(TWO_PI * bobPhase));
    animate(time, dt, previousPhase);
    Enemy::tick(time, dt);
}

// The body squashes and stretches with the breath while keeping its area,
// and wobbles after a hit where the fight is shown; the host has no shake,
// so its scale follows the breath alone.
void ChickBossBody::placeBody(float breath)
{
    if (navigator) {
        // Worked out afresh from the navigator's place, so the bob never adds up into a drift: the
        // offset is -BOB at phase 0 and +BOB at phase 0.5.
        position = navigator->position + Vec3{0, -BOB * breath, 0};
        rotation = {0, 0, navigator->outputAngle};
    }
    const float h = hitShake;
    // At rest with breath 1, s is 1.03125: the body is about 3 percent wider and 3 percent lower,
    // and the product of the two scales stays the same. The hit term makes two full waves as h
    // falls from 1 to 0 and is zero at both ends.
    const float s = 1 + breath / 32 + 0.05f * h * std::sin(2 * TWO_PI * h);
    scale = {bodyScale * s, bodyScale / s, 1};
    updateVisuals();
}

// Limbs, squeaks, the hurt face and the apron are only a look: each
// presenting peer keeps its own, and the host's face stays calm.
void ChickBossBody::animate(double time, double dt, float previousPhase)
{
    ClientOnlyGuard guard;
    if (guard.bSkip)
        return;
    const float h = hitShake;
    // u is 1 at phase 0 and 0 at phase 0.5, so the bend falls from about 0.98 to -0.79 radians and
    // rises again. A fresh hit adds up to 0.25 radians of tremor, which fades with h.
    const float u = 0.5f * std::cos(TWO_PI * bobPhase) + 0.5f;
    const float bend = u * LIMB_SWING - LIMB_LOW + std::cos(64 * float(time)) * h * LIMB_TREMOR;
    for (Renderable& limb : limbStrips) {
        if (auto* strip = static_cast<BendSkin*>(limb.pSkin))
            strip->setBend(bend);
        limb.updateVisuals();
    }
    // The pieces turn by an eighth of the bend, in opposite directions to match the mirrored
    // limbs.
    limbPieces[0].rotation.z = bend / 8;
    limbPieces[1].rotation.z = -bend / 8;
    for (Renderable& piece : limbPieces)
        piece.updateVisuals();
    // The two squeaks lie half a breath apart, at phases 0.1 and 0.6.
    if (look.bSqueaks && crossed(previousPhase, bobPhase, 0.1f))
        playSoundAt(u"rubberSqueak1", position, 0, 0);
    if (look.bSqueaks && crossed(previousPhase, bobPhase, 0.6f))
        playSoundAt(u"rubberSqueak2", position, 0, 0);
    // The factor 1.25 holds the face at full progress until h drops below 0.8; from there it runs
    // back to the calm frame at 0.
    if (Skin* face = headFrames.atProgress(std::clamp(1.25f * h, 0.0f, 1.0f)); face != head.pSkin) {
        head.pSkin = face;
        head.updateVisuals();
    }
    // Lowered only after its uses, so the body, the limbs and the face share one value within a
    // tick. The floor at 0 ends the shake exactly.
    hitShake = std::max(0.0f, h - SHAKE_DECAY * float(dt));
    if (!look.bApron)
        return;
    apronPhase = std::fmod(apronPhase + APRON_RATE * float(dt), 1.0f);
    apron.pSkin = apronFrames.atPhase(apronPhase);
}

// The base call comes first, then the parts get the body's matrix, so one change of place, angle
// or scale carries the whole figure along.
void ChickBossBody::updateVisuals()
{
    GameObject::updateVisuals();
    for (Renderable* part : parts())
        part->setPostMatrix(&xform);
}

// A part the chick does not wear stays hidden.
std::array<Renderable*, 8> ChickBossBody::parts()
{
    // This order is also the drawing order in render: the apron goes first and the head last.
    return {&apron, &limbStrips[0], &limbStrips[1], &limbPieces[0], &limbPieces[1], &body, &bodyOverlay, &head};
}

void ChickBossBody::render()
{
    for (Renderable* part : parts())
        part->render();
    Enemy::render();
}

void ChickBossBody::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    // Place and scale are derived from the phase, so a peer that receives the chick needs it to
    // breathe in step with the host.
    packet.doFloat16(bobPhase);
}

void ChickBossBody::listPeerValues(PeerValues& values) const
{
    Enemy::listPeerValues(values);
    // The hit wobble enters the scale only where hitShake is raised, which the host never does, so
    // peers may rightly differ here.
    values.own(scale);
}

void ChickBossBody::local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled)
{
    Enemy::local_onDamageTaken(bullet, x, y, z, bKilled);
    ClientOnlyGuard guard;
    if (guard.bSkip)
        return;
    // A new hit restarts the shake instead of adding to it, so steady fire keeps it near 1 and
    // never beyond.
    hitShake = 1.0f;
    if (!bossPresentation::presents())
        return;
    const double now = OXA_CORE->getTime();
    // Steady fire throws feathers at most once per interval, however many shots land.
    if (now > lastFeatherTime + FEATHER_INTERVAL) {
        throwFeathers(x, y, z);
        lastFeatherTime = now;
    }
    // The killing hit makes no pluck, since showDeath plays sounds of its own.
    if (!bKilled)
        playGroupAt(u"gromletPlucks", {x, y, float(z)}, look.pluckPitchLow, look.pluckPitchHigh);
}

// A few feathers fly from the hit point back over the body.
void ChickBossBody::throwFeathers(float x, float y, float z)
{
    // Feathers leave within a right angle either side of the way back from the hit: one from the
    // right, at angle 0, sends them between 90 and 270 degrees.
    const float towardsHit = std::atan2(y - position.y, x - position.x);
    // At most two feathers in high detail and one otherwise; a draw of 0 throws none.
    const int count = oxaRandom() % (effects::highDetail() ? 3 : 2);
    OxaBase* list = GameController::current()->upperEffects;
    for (int i = 0; i < count; ++i) {
        const float r1 = effects::randomUnit();
        const float r2 = effects::randomUnit();
        effects::spawnEffect<FeatherSprite>(list, 3, Vec3{x, y, z}, towardsHit + PI + (r2 * PI - HALF_PI),
                                            50 + 150 * r1);
    }
}

void ChickBossBody::local_onDeath(OxaBase* killer)
{
    Enemy::local_onDeath(killer);
    // Clears the whole enemy shot list, not just this chick's own shots. It stands outside the
    // presents() test because it changes the fight and not only its look.
    GameController::current()->enemyShots->rpc_local_deleteAllChildren();
    if (bossPresentation::presents())
        showDeath();
}

void ChickBossBody::showDeath()
{
    GameController& game = *GameController::current();
    const float k = bodyScale;
    const Vec3 at = position;
    // Low detail drops the fireballs and feathers; the rings, flashes, sounds and screen shake
    // remain.
    if (effects::highDetail()) {
        const Spray spray{HALF_PI, TWO_PI, 200 * k, 600 * k, 0.4f * k, 0.8f * k};
        effects::spawnEffect<FireballBurst>(game.upperEffects, effects::FrameList(), look.deathFireballs, at, spray,
                                            look.deathFireballScheme, 0.5, 0.25);
        for (int i = 0; i < 20; ++i) {
            const float r1 = effects::randomUnit();
            const float r2 = effects::randomUnit();
            effects::spawnEffect<FeatherSprite>(game.upperEffects, look.deathFeatherStyle, at, TWO_PI * r2,
                                                (100 + 100 * r1) * k);
        }
    }
    const struct {
        float size;
        double rate;
    } rings[] = {{500, 0.5}, {750, 0.75}, {1000, 1.0}};
    // Colours are taken by index, so the look needs one for each of the three rings. With a
    // bodyScale of 2 the sizes are 1000, 1500 and 2000.
    for (size_t i = 0; i < std::size(rings); ++i)
        effects::spawnTurnedRing(game.lowerEffects, at, look.deathRingColors[i], rings[i].size * k, rings[i].rate);
    Skin* flare = effects::findSkin(u"flareBig:0");
    effects::spawnEffect<FlashSprite>(game.upperEffects, flare, at, 0xFF800000u, 16 * k, 4.0);
    effects::spawnEffect<FlashSprite>(game.upperEffects, flare, at, 0xFFFF4000u, 12 * k, 4.0);
    playSoundAt(u"explosionFeathers", at, 0, 0);
    playSoundAt(u"chickBossDie", at, look.deathCryPitch, look.deathCryPitch);
    bossPresentation::shakeScreen(0.05f, 2.0);
}

// The curve comes back without points and in no navigator yet; the caller adds the points and then
// queues it.
NavTargetBezier* ChickBossBody::easedCurve()
{
    auto* flight = formation::create<NavTargetBezier>(
        [](NavTargetBezier& curve) { curve.rpc_local_setSpeed(FLIGHT_SPEED, false); });
    flight->rpc_local_setEasing(int32_t(CURVE_SINE_IN_OUT));
    return flight;
}

void ChickBossBody::queueEntryFlight(float fromHalfHeights)
{
    const auto rect = GameController::current()->getPlayRect();
    // With a half height of 300 and a start of 2 half heights, the flight runs from y 600 down to
    // y 150.
    const float halfHeight = (rect[1] - rect[3]) / 2;
    NavTargetBezier* entry = easedCurve();
    entry->rpc_local_addPoint(0.0f, fromHalfHeights * halfHeight, Unsent(0), 0.0f, -TANGENT, Unsent(0));
    entry->rpc_local_addPoint(0.0f, 0.5f * halfHeight, Unsent(0), 0.0f, -TANGENT, Unsent(0));
    navigator->rpc_local_addTarget(entry);
}

void ChickBossBody::queueRoamingFlight()
{
    auto* roam = formation::create<NavTargetRandomPath>([](NavTargetRandomPath& flight) {
        flight.rpc_local_setArea(FLIGHT_SPEED, false, ROAM_LEFT, ROAM_TOP, ROAM_RIGHT, ROAM_BOTTOM, TANGENT);
    });
    roam->rpc_local_setEasing(int32_t(CURVE_SINE_IN_OUT));
    navigator->rpc_local_addTarget(roam);
}

// An empty navigator alone is not enough: at time 0 the state may not have queued its flight yet,
// and that would pass for an arrival. It also holds in states that queue no flight, so callers
// check the state as well.
bool ChickBossBody::flightOver() const
{
    return timeInState != 0 && navigator && !navigator->firstChild;
}

void ChickBossBody::shiverAndCharge(uint32_t ringColor)
{
    auto* shiver = formation::create<NavTargetLissajous>([](NavTargetLissajous& figure) {
        figure.rpc_local_setFigure(SHIVER_RADIUS, SHIVER_CYCLES, SHIVER_SHRINK, 0.0f);
    });
    // Queued ahead of the presents() test because it moves the body; the ring and the sound after
    // it are only a look. flightOver stays false while the figure is in the queue.
    navigator->rpc_local_addTarget(shiver);
    if (!bossPresentation::presents())
        return;
    GameController& game = *GameController::current();
    if (auto* ring = effects::spawnEffect<ExpandingRing>(game.lowerEffects, effects::findSkin(u"ringC:0"), position,
                                                         ringColor, 500 * bodyScale, 0.5, 1.0)) {
        ring->bReversed = true;
        ring->bEased = true;
    }
    playSoundAt(u"chargeWarning", position, 0, 0);
}

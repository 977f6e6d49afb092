/*
 * Runs a beam weapon that stays on, with the host choosing the target and each peer drawing the
 * beam for itself. server_onFire searches the cone for the nearest enemy circle, sends the damage
 * and announces a target when it changes; local_setTarget and local_setActive store that state and
 * switch the looping sound. Between pulses tick redraws the beam from the stored target, or out to
 * the field's edge when there is none. The subclasses differ in the look they pass to setLook and
 * in the beam they create, and where weapons are not presented the beam and flares stay null.
 */
#include "game/weapons/OutletContinuous.h"

#include "engine/base/EngineCore.h"
#include "engine/media/Sound.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectParts.h"
#include "engine/object/Packet.h"
#include "game/records/GameUtil.h"
#include "game/core/PlayerObject.h"
#include "game/effects/ArcBeams.h"
#include "game/effects/CrazyBeam.h"
#include "game/effects/DebugLines.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/TrailSkin.h"
#include "game/enemies/Enemy.h"
#include "game/weapons/Presentation.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(OutletContinuous, 0x6AA02E74, BulletOutlet);
OXA_REGISTER_CLASS_ID(OutletCrazy, 0xE6E64166, OutletContinuous);
OXA_REGISTER_CLASS_ID(OutletLightning, 0xF7283721, OutletContinuous);
OXA_REGISTER_CLASS_ID(OutletPlasma, 0xE194CC5B, OutletContinuous);
OXA_REGISTER_RPC(OutletContinuous, local_construct, 0xF2A20CDC);
OXA_REGISTER_RPC(OutletContinuous, local_setTarget, 0x80C529DC);
OXA_REGISTER_RPC(OutletContinuous, local_setActive, 0x63F4D522);
OXA_REGISTER_RPC(OutletCrazy, local_onCollideAt, 0x201CA817);
OXA_REGISTER_RPC(OutletLightning, local_onCollideAt, 0xD5E96052);
OXA_REGISTER_RPC(OutletPlasma, local_onCollideAt, 0x1526C70C);

namespace {

constexpr float DEBUG_CONE_LENGTH = 400;
constexpr uint32_t DEBUG_CONE_COLOUR = 0xFFFFFFFF;

// The width does not follow strength here, since OutletCrazy puts strength into its trail's
// widthScale instead.
constexpr OutletContinuous::Look CRAZY{
    DAMAGE_CRAZY, u"crazyBeamMiss", u"crazyBeamHit", u"flare4:1", 0xFFFFFFFF, 2.0f, false, 0xFF8000FF};
constexpr OutletContinuous::Look LIGHTNING{
    DAMAGE_LIGHTNING, u"lightningMiss", u"lightningHit", u"flareSmall:1", 0xFFFFFFFF, 1.0f, true, 0xFFFFFFFF};
constexpr OutletContinuous::Look PLASMA{
    DAMAGE_HEAVY, u"plasmaMiss", u"plasmaHit", u"flareSmall:0", 0xFFFF80FF, 1.0f, true, 0xFFFF00FF};

// The beam runs past a field's edge by a tenth of the field about its
// centre before it ends.
constexpr float BEAM_REACH = 1.1f;

// A circle without an owner counts as dead, so search passes over it. An enemy may also stop being
// alive before bDead is set, hence the second test.
bool ownerDead(const CollisionCircle& circle)
{
    const GameObject* owner = circle.getOwner();
    if (!owner || owner->bDead)
        return true;
    const auto* enemy = dynamic_cast<const Enemy*>(owner);
    return enemy && !enemy->isAlive();
}

// The left and top edges are inside, the right and bottom ones outside.
bool insidePlay(const FieldRect& play, const Vec3& point)
{
    return play.left <= point.x && point.x < play.right && play.bottom < point.y && point.y <= play.top;
}

Renderable* flare(OutletContinuous& outlet, const char16_t* skin, uint32_t color)
{
    auto* sprite = new Renderable;
    sprite->pSkin = effects::findSkin(skin);
    sprite->color = color;
    outlet.addChild(sprite);
    return sprite;
}

}  // namespace

// Subclass constructors call this once. The beam comes as a function so that none is created where
// weapons are not presented; beam and both flares are set together, which lets tick test beam
// alone.
void OutletContinuous::setLook(const Look& look, WeaponBeam* (*makeBeam)())
{
    damageKind = look.damageKind;
    flareScale = look.flareScale;
    beamWidthByStrength = look.bWidthByStrength ? 1.0f : 0.0f;
    glintColor = look.glintColor;
    missSound = findWeaponSound(look.missSound);
    hitSound = findWeaponSound(look.hitSound);
    if (!weaponsPresented())
        return;
    beam = makeBeam();
    addChild(beam);
    muzzleFlare = flare(*this, look.flareSkin, look.flareColor);
    hitFlare = flare(*this, look.flareSkin, look.flareColor);
    // Drawn every frame while the outlet lives: no peer's deletion may end
    // them before it.
    objectParts::hold(*this, {beam, muzzleFlare, hitFlare});
}

OutletContinuous::~OutletContinuous()
{
    loopSound.stop(PositionalSound::FADE_OUT);
}

void OutletContinuous::local_construct(PlayerInfo* owner, Half x, Half y, Unsent z, Half newAngleOffset,
                                       Half newWidth, int32_t newDamage, Half newStrength)
{
    setOwner(owner);
    position = {x, y, z};
    updateVisuals();
    // width is the cone's full angle, half of it on each side of the heading. The sign of
    // position.y later tells which way a side beam bends.
    angleOffset = newAngleOffset;
    width = newWidth;
    damage = newDamage;
    strength = newStrength;
}

void OutletContinuous::playLoop(Sound* sound)
{
    if (!weaponsPresented())
        return;
    const PlayerObject* ship = ownerShip();
    // Remembered so that showMiss can tell which of the two loops is running.
    looping = sound;
    loopSound.play(sound, ship ? ship->position.x : 0.0f, 0, 0, loopPitch(), 1.0f, 0.0);
}

void OutletContinuous::local_setActive(bool on)
{
    bOn = on;
    // Forgetting the target also makes server_onFire announce it again at the next pulse, even if
    // the same enemy is found.
    if (!on)
        target.set(nullptr);
    if (on)
        playLoop(missSound);
    else if (loopSound.isPlaying())
        loopSound.stop(PositionalSound::FADE_OUT);
}

void OutletContinuous::local_setTarget(CollisionCircle* circle)
{
    target.set(circle);
    // A target call switches the beam on by itself; a null circle means that the beam runs on
    // without a hit.
    bOn = true;
    playLoop(circle ? hitSound : missSound);
}

// Finds the circle whose near edge is closest: one 300 away with radius 40 counts as 260 and beats
// one 280 away with radius 10, which counts as 270. end is the point on that edge towards the
// centre, not along the heading. If it lies outside the field the result is null, without trying
// the next circle.
CollisionCircle* OutletContinuous::search(const Vec3& start, float heading, Vec3& end) const
{
    float best = NO_HIT;
    CollisionCircle* nearest = nullptr;
    firstOf(GameController::current()->enemyHitList, [&](CollisionCircle& circle) {
        if (!ownerDead(circle) && circle.beamHit(start, heading, width, false)) {
            const float d = (circle.centre - start).length() - circle.worldRadius;
            if (d < best) {
                best = d;
                nearest = &circle;
            }
        }
        // Returning false keeps the walk going, as the nearest is known once every circle has been
        // seen.
        return false;
    });
    if (!nearest)
        return nullptr;
    const Vec3 toCentre = nearest->centre - start;
    end = start + angleToDirection(std::atan2(toCentre.y, toCentre.x)) * (toCentre.length() - nearest->worldRadius);
    const FieldRect* play = playRect();
    return play && insidePlay(*play, end) ? nearest : nullptr;
}

// Each damaging pulse counts as a shot, hit or miss, in the host's record
// (the outlet's bullet flag counts nothing). A pulse that kills its target
// looks again at once for the next one, without damage and without
// counting a shot.
void OutletContinuous::server_onFire(bool bDoDamage)
{
    const Vec3 start = muzzle();
    const float heading = beamHeading(angleOffset);
    assertServer();
    Vec3 end;
    CollisionCircle* nearest = search(start, heading, end);
    if (nearest && bDoDamage)
        rpc_local_onCollideAt(nearest, end.x, end.y, end.z);
    // Sent on a change alone, because local_setTarget calls playLoop each time it runs.
    if (nearest != getTarget())
        rpc_local_setTarget(nearest);
    if (!bDoDamage)
        return;
    ++GameController::current()->waveStats.shotsFired;
    // The inner call returns at the bDoDamage test above, so this goes one level deep. Its search
    // skips the circle just killed, because its owner now counts as dead.
    if (nearest && ownerDead(*nearest))
        server_onFire(false);
}

void OutletContinuous::local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z)
{
    Bullet::local_onCollideAt(circle, x, y, z);
    if (effects::highDetail())
        effects::spawnEffect<GlintBurst>(GameController::current()->upperEffects, 2, Vec3(x, y, z),
                                         Cone{50, 75, 0, effects::TWO_PI}, glintColor, 2.0);
}

void OutletContinuous::tick(double time, double dt)
{
    setAngle(beamHeading(angleOffset));
    if (beam)
        showBeam(dt);
    // GameObject::tick is called directly, so Bullet::tick does not run for an outlet. Nothing
    // here fires either: pulses come from calls to server_onFire.
    GameObject::tick(time, dt);
}

void OutletContinuous::render()
{
    Bullet::render();
    if (!(OXA_CORE->debugLevel & Enemy::DEBUG_ENEMIES))
        return;
    const Vec3 start = drawnMuzzle();
    const float heading = beamHeading(angleOffset);
    // Each side is half the width from the heading: a width of 0.2 at heading 0 gives edges at
    // -0.1 and 0.1. The four vertices below form two lines from the muzzle.
    const auto edge = [&](float side) {
        const float a = heading + side * width / 2;
        return debugVertex(start + Vec3(std::cos(a), std::sin(a), 0) * DEBUG_CONE_LENGTH, DEBUG_CONE_COLOUR);
    };
    drawDebugLines({debugVertex(start, DEBUG_CONE_COLOUR), edge(-1), debugVertex(start, DEBUG_CONE_COLOUR), edge(1)});
}

void OutletContinuous::showBeam(double dt)
{
    bend.advance(dt);
    // Flickers between a quarter and the whole of its size: strength 1 with a flareScale of 2
    // gives 1.5 to 6.
    const float flare = strength * 3 * flareScale * (0.25f + 0.75f * effects::randomUnit());
    beam->bHidden = !bOn;
    muzzleFlare->bHidden = !bOn;
    // Hidden first and shown again by showTarget, so it vanishes in the frame the target is lost.
    hitFlare->bHidden = true;
    const Vec3 start = drawnMuzzle();
    const Vec3 flareScaleXY{flare, flare, 1.0f};
    muzzleFlare->setPlacement(nullptr, &start, nullptr, &flareScaleXY, nullptr);
    // beamWidthByStrength serves as a flag here, 1 or 0, not as a factor.
    const float thickness = beamWidthByStrength != 0 ? strength : 1.0f;
    if (const CollisionCircle* circle = getTarget())
        showTarget(*circle, start, thickness, flare);
    else
        showMiss(start, beamHeading(angleOffset), thickness);
}

// The bend of a side beam leans away from the ship's middle.
void OutletContinuous::showTarget(const CollisionCircle& circle, const Vec3& start, float thickness, float flare)
{
    const Vec3 toCentre = circle.centre - start;
    // Measured afresh from the circle's present centre, so the beam follows a moving target
    // between the host's pulses.
    const float length = toCentre.length() - circle.worldRadius;
    const float a = std::atan2(toCentre.y, toCentre.x);
    if (bend.progress >= 1) {
        const float r = effects::randomUnit();
        // With r at 0.25 the goal is -0.75 for an outlet at positive y, 0.25 at negative y and
        // -0.5 in the middle, where the bend may go either way. A new goal is drawn once the last
        // one is reached.
        const float goal = position.y > 0 ? r - 1 : position.y < 0 ? r : 2 * r - 1;
        bend.setTarget(goal, bend.rate);
    }
    beam->setLength(length, bend.value, true);
    const Vec3 turn{0, 0, a};
    const Vec3 beamScale{1, thickness, 1};
    beam->setPlacement(nullptr, &start, &turn, &beamScale, nullptr);
    const Vec3 end = start + angleToDirection(a) * length;
    const Vec3 flareScaleXY{flare, flare, 1.0f};
    hitFlare->bHidden = false;
    hitFlare->setPlacement(nullptr, &end, nullptr, &flareScaleXY, nullptr);
    loopSound.updatePan(circle.centre.x);
}

void OutletContinuous::showMiss(const Vec3& start, float heading, float thickness)
{
    const FieldRect* play = playRect();
    // Scaling the edges widens the field about the origin: a right edge at 500 becomes 550, so the
    // beam's end lies out of the field.
    const BoundsRect reach = play ? BoundsRect{play->left * BEAM_REACH, play->top * BEAM_REACH,
                                               play->right * BEAM_REACH, play->bottom * BEAM_REACH}
                                  : BoundsRect{};
    const Vec3 end = rayToBoundsEdge(start.x, start.y, start.z, heading, reach);
    beam->setLength((end - start).length(), 0, false);
    const Vec3 turn{0, 0, heading};
    const Vec3 beamScale{1, thickness, 1};
    beam->setPlacement(nullptr, &start, &turn, &beamScale, nullptr);
    const PlayerObject* ship = ownerShip();
    loopSound.updatePan(ship ? ship->position.x : 0.0f);
    // The target can be gone without a local_setTarget call, which leaves the hit loop running, so
    // it is changed here. The last test keeps a missing hit sound from matching a null looping and
    // starting the miss loop again every frame.
    if (loopSound.isPlaying() && looping == hitSound && hitSound)
        playLoop(missSound);
}

void OutletContinuous::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    packet.doFloat16(angleOffset);
    packet.doFloat16(width);
    packet.doBool(bOn);
    packet.doInt(damage);
    packet.doFloat16(strength);
}

OutletCrazy::OutletCrazy()
{
    // A lambda without captures converts to the plain function pointer that setLook takes; the
    // cast gives it the base return type.
    setLook(CRAZY, [] { return static_cast<WeaponBeam*>(new CrazyBeam); });
}

void OutletCrazy::netPostReplicate()
{
    // The constructor runs before strength arrives, so the ribbon's width is set here. Where
    // weapons are not presented beam is null, the cast gives null and nothing is done.
    if (auto* crazy = dynamic_cast<CrazyBeam*>(beam))
        crazy->trail()->widthScale = strength;
}

OutletLightning::OutletLightning()
{
    setLook(LIGHTNING, [] { return static_cast<WeaponBeam*>(new LightningBeam); });
}

OutletPlasma::OutletPlasma()
{
    setLook(PLASMA, [] { return static_cast<WeaponBeam*>(new PlasmaBeam); });
}

/*
 * Puts a beam emitter at the tip of a crab's arm and keeps its beam pinned to the muzzle. The arm
 * builds its armoured links first and then spawns the emitter, which makes it the group's last
 * child. Firing creates a beam, adds it to the shared enemy shots and keeps a reference to it.
 * From then on each tick moves the link and then carries the beam to the muzzle's new place and
 * angle, for as long as the reference still yields a beam.
 */
#include "game/bosses/CrabTentacleLaser.h"

#include "engine/base/ErrorManager.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ShardBurst.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletBody.h"
#include "game/weapons/BulletBeam.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(CrabSegmentLaser, 0xD0D27C62, CrabSegment);
OXA_REGISTER_NAMED_RPC(CrabSegmentLaser, local_construct);
OXA_REGISTER_NAMED_RPC(CrabSegmentLaser, local_fire);
OXA_REGISTER_CLASS_ID(CrabTentacleLaser, 0xD4877FBF, CrabTentacle);
OXA_REGISTER_NAMED_RPC(CrabTentacleLaser, local_construct);

using effects::PI;

namespace {

// The emitter's circle in its own frame; its radius shrinks with the chain.
constexpr float EMITTER_CIRCLE_X = -38;
constexpr float EMITTER_CIRCLE_Y = -2;
constexpr float EMITTER_CIRCLE_RADIUS = 24;
constexpr Vec3 MUZZLE{30, 0, 0};
// The emitter's scale in the chain by the arm's number of armoured links.
constexpr float EMITTER_SCALE_SHORT = 0.75f;
constexpr float EMITTER_SCALE_LONG = 0.5625f;
// A shot's sparks at the muzzle.
constexpr int SPARKS = 6;
constexpr double SPARK_RATE = 4.0;

}  // namespace

CrabSegmentLaser::CrabSegmentLaser()
{
    pSkin = findSkin(u"bossCrabAttachments", 1);
}

void CrabSegmentLaser::local_construct(Half x, Half y, Unsent, Half newScale, Half newParentScale, bool mirrored)
{
    constructLink(x, y, newScale, newParentScale, mirrored);
    // parentScale is set by constructLink, so the circle has to come after it. The radius is 24 *
    // 0.75 = 18 on a short arm and 24 * 0.5625 = 13.5 on a long one.
    addBodyCircle(*this, EMITTER_CIRCLE_X, EMITTER_CIRCLE_Y, EMITTER_CIRCLE_RADIUS * parentScale);
}

bool CrabSegmentLaser::isValidFire(double duration) const
{
    // local_fire divides by the duration, so zero, negative, infinite and NaN values are refused.
    return std::isfinite(duration) && duration > 0;
}

BulletTaper* CrabSegmentLaser::getBeam() const
{
    return dynamic_cast<BulletTaper*>(beam.target);
}

Vec3 CrabSegmentLaser::muzzle()
{
    return local2world(MUZZLE.x, MUZZLE.y, MUZZLE.z);
}

float CrabSegmentLaser::aimAngle()
{
    const Vec3 p = muzzle();
    return std::atan2(p.y - boundsCenter.y, p.x - boundsCenter.x);
}

// The beam starts at the muzzle the way the emitter points, so that it is
// never seen anywhere else; from then on the emitter's tick carries it.
void CrabSegmentLaser::local_fire(HalfDouble duration)
{
    // The beam takes its life as a rate and its swell as a share of that life: 2 seconds give a
    // rate of 0.5 and a swell of 0.25 * 0.5 = 0.125.
    const double rate = 1.0 / duration;
    const Vec3 p = muzzle();
    const float a = aimAngle();
    auto* shot = formation::create<BulletTaperGold>([&](BulletTaperGold& b) {
        b.rpc_local_fire(static_cast<OxaBase*>(this), p.x, p.y, p.z, a, BEAM_WIDTH, rate, BEAM_SWELL_SECONDS * rate);
    });
    GameController::current()->enemyShots->rpc_local_addChild(shot);
    // Only the beam held here is steered, so a new shot takes the place of an earlier one.
    beam.set(shot);
    // The sparks and the sound are left out where the field is not shown or detail is low, so
    // nothing in the fight may depend on them.
    if (isFieldPresented() && effects::highDetail())
        showShot();
}

void CrabSegmentLaser::showShot()
{
    const Vec3 p = muzzle();
    effects::spawnEffect<ShardBurst>(GameController::current()->lowerEffects, effects::findSkin(u"sparkB:0"), SPARKS, p,
                                     Spray{aimAngle(), PI, 50, 200, 0.5f, 1.0f}, SPARK_RATE);
    playSoundAt(u"electricSpark2", p, -0.2f, 0.2f);
}

void CrabSegmentLaser::tick(double time, double dt)
{
    // The link turns first, so that the beam is placed from the muzzle after this frame's turn.
    CrabSegment::tick(time, dt);
    if (BulletTaper* shot = getBeam())
        steerBeam(*shot);
}

void CrabSegmentLaser::steerBeam(BulletTaper& shot)
{
    const float a = aimAngle();
    shot.position = muzzle();
    shot.setAngle(a);
    shot.rotation.z = a;
    shot.updateVisuals();
}

void CrabSegmentLaser::netSerializeContents(Packet& packet)
{
    CrabSegment::netSerializeContents(packet);
    // A beam that is gone is written as null, and the reader then takes over that null as its own
    // reference.
    BulletTaper* shot = getBeam();
    packet.doObject(shot);
    if (!packet.bWriting)
        beam.set(shot);
}

void CrabTentacleLaser::local_construct(Half x, Half y, Unsent z, Half heading, int32_t segmentCount)
{
    CrabTentacle::local_construct(x, y, z, heading, segmentCount);
    // This is the product of the armoured links' scales: 0.75 for one, 1.0 * 0.75 for two and 1.0
    // * 0.75 * 0.75 = 0.5625 for three.
    const float emitterScale = (segmentCount == 1 || segmentCount == 2) ? EMITTER_SCALE_SHORT : EMITTER_SCALE_LONG;
    formation::spawn<CrabSegmentLaser>(formation::inGroup(this), LINK_LENGTH, 0.0f, z, 1.0f, emitterScale, x < 0);
}

CrabSegmentLaser* CrabTentacleLaser::getLaserSegment() const
{
    // The emitter is found by its place alone, so nothing may join the group after it.
    auto* emitter = dynamic_cast<CrabSegmentLaser*>(static_cast<OxaBase*>(lastChild));
    OXA_ASSERT(emitter != NULL);
    return emitter;
}

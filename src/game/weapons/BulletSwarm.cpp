/*
 * Flies a missile along a curved path by distance: tick grows travelled, and the head, the
 * ribbon's tail and the hit test are points looked up at distances derived from it. local_fire
 * must come before local_addPathPoint, because the points are turned and shifted by the angle and
 * start that it stores. Each peer moves and draws its own copy, while the host sweeps for hits and
 * sends the result through local_setHitDistance and local_onCollideAt. After a hit the missile
 * lives on until its ribbon has run into the hit point.
 */
#include "game/weapons/BulletSwarm.h"

#include "engine/app/Oxa.h"
#include "engine/media/Skin.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/TrailSkin.h"
#include "game/weapons/Presentation.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(BulletSwarm, 0x7E71C9F2, Bullet);
OXA_REGISTER_CLASS_ID(BulletSwarm1, 0x4CAB0863, BulletSwarm);
OXA_REGISTER_CLASS_ID(BulletSwarm2, 0x4CAB0864, BulletSwarm);
OXA_REGISTER_RPC(BulletSwarm, local_fire, 0xBD2E2F5A);
OXA_REGISTER_RPC(BulletSwarm, local_addPathPoint, 0xF46FFB91);
OXA_REGISTER_RPC(BulletSwarm, local_setHitDistance, 0x166769EA);
OXA_REGISTER_RPC(BulletSwarm, local_onCollideAt, 0x452D62A3);

namespace {

constexpr int TRAIL_POINTS_HIGH = 8;
constexpr int TRAIL_POINTS_LOW = 4;
// The head glows this far behind the missile's head.
constexpr float FLARE_LAG = 10;

}  // namespace

BulletSwarm::BulletSwarm()
{
    damageKind = DAMAGE_HEAVY;
    // tickHost ends the missile itself once the ribbon has drained, so the hit must not.
    bDestroyOnHit = false;
    bSkipVisibility = true;
    flare.bSkipVisibility = true;
}

void BulletSwarm::setLook(const char16_t* trailFrameName, const char16_t* flareName)
{
    trailFrame = dynamic_cast<const Skin*>(OXA->resourceManager->find(true, trailFrameName));
    // Without the frame there is neither ribbon nor flare: trailSkin() gives null, showFlight
    // returns early and trailLength() is 0, but the flight and the hit test go on.
    if (!trailFrame)
        return;
    const bool bHigh = effects::highDetail();
    auto* trail = new TrailSkin(bHigh ? TRAIL_POINTS_HIGH : TRAIL_POINTS_LOW);
    trail->setSourceSkin(trailFrame);
    // A pointer to the member, so path points that arrive after construction reach the ribbon
    // without another call.
    trail->path = &path;
    trail->widthScale = trailWidth;
    trail->tailFade = bHigh ? 1.0f : 0.0f;
    pSkin = trail;
    bOwnsSkin = true;
    flare.pSkin = findWeaponSkin(flareName);
}

TrailSkin* BulletSwarm::trailSkin() const
{
    return dynamic_cast<TrailSkin*>(pSkin);
}

float BulletSwarm::trailLength() const
{
    return trailFrame ? trailFrame->width : 0;
}

void BulletSwarm::local_fire(PlayerInfo* owner, Half x, Half y, Unsent z, Half heading, Half newSpeed)
{
    setOwner(owner);
    bTargetEnemies = playerOwnerOrNull() != nullptr;
    startPosition = {x, y, z};
    setAngle(heading);
    speed = newSpeed;
}

void BulletSwarm::local_addPathPoint(Half x, Half y, Unsent z, Half tangentX, Half tangentY, Unsent tangentZ)
{
    // The point is turned and then shifted, the tangent just turned, as it is a direction. With a
    // heading of pi/2 and a start at (50, 20), the point (10, 0) lands at (50, 30).
    const Vec3 point = Vec3::rotateZ({x, y, z}, angle) + startPosition;
    path.addPoint(point, Vec3::rotateZ({tangentX, tangentY, tangentZ}, angle));
}

void BulletSwarm::local_setHitDistance(Half distance)
{
    hitDistance = distance;
    bHasHit = true;
    flare.bHidden = true;
}

void BulletSwarm::local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z)
{
    Bullet::local_onCollideAt(circle, x, y, z);
    if (weaponsPresented() && flare.pSkin)
        effects::spawnEffect<FlashSprite>(GameController::current()->upperEffects, flare.pSkin, Vec3(x, y, z),
                                          0xFFFFFFFF, 1.0f, 4.0);
}

void BulletSwarm::render()
{
    GameObject::render();
    if (effects::highDetail() && flare.pSkin)
        flare.render();
}

// The ribbon covers the last stretch of the flight, from the path's start
// while the missile is young and up to the hit point after a hit; the head
// glows, flickering, just behind the missile's head.
void BulletSwarm::showFlight(float head, float tail, float headClamped)
{
    TrailSkin* trail = trailSkin();
    if (!trail || !weaponsPresented())
        return;
    trail->buildAlongPath(head - trailLength(), head, 0, headClamped);
    if (bHasHit)
        return;
    // The glow never falls behind the tail: at travelled 6 the lag would give -4, and the tail at
    // 0 wins.
    const float glow = std::min(std::max(head - FLARE_LAG, tail), headClamped);
    flare.position = path.evaluate(glow, nullptr, true, true);
    flare.setScaleXY(0.75f + 0.25f * effects::randomUnit());
    flare.updateVisuals();
}

// A missile whose path has no segment yet (its points are still on their
// way to this peer) waits: there is nothing to fly along.
void BulletSwarm::tick(double time, double dt)
{
    if (path.isEmpty())
        return;
    travelled += speed * float(dt);
    const float head = travelled;
    // After a hit the head stops at hitDistance while travelled grows on, so the tail closes up.
    // With a ribbon 100 long and a hit at 270, travelled 320 puts the tail at 220 and travelled
    // 370 puts it at 270, where nothing is left.
    const float headClamped = std::min(head, hitDistance);
    const float tail = std::min(std::max(0.0f, head - trailLength()), headClamped);
    const Vec3 headPoint = path.evaluate(headClamped, nullptr, true, true);
    const Vec3 tailPoint = path.evaluate(tail, nullptr, true, true);
    showFlight(head, tail, headClamped);
    // The object sits at the ribbon's tail, not its head. This must be set before tickHost, whose
    // isOutsidePlay tests it, so the head may leave the field well before the missile ends.
    position = tailPoint;
    updateVisuals();
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip)
            tickHost(headPoint, headClamped);
    }
    Bullet::tick(time, dt);
}

bool BulletSwarm::isOutsidePlay() const
{
    // y grows upwards: play[1] is the top edge and play[3] the bottom. The left and top edges
    // count as inside, the right and bottom ones as outside.
    const auto& play = GameController::current()->playRect;
    return position.x < play[0] || position.x >= play[2] || position.y > play[1] || position.y <= play[3];
}

void BulletSwarm::tickHost(const Vec3& headPoint, float headClamped)
{
    // A missile still on its path is kept even outside the field, so a curve may leave and come
    // back.
    if (travelled > path.length && isOutsidePlay())
        bDead = true;
    if (bHasHit) {
        if (travelled > trailLength() + hitDistance)
            bDead = true;
        return;
    }
    assertServer();
    // The sweep covers the last hitFraction of the ribbon as a straight chord. With a ribbon 100
    // long, a fraction of 0.5 and travelled 300, s is 250; a circle met 20 along a chord of 50
    // gives f 0.4 and a hit at distance 270.
    const float s = std::min(std::max(0.0f, travelled - hitFraction * trailLength()), headClamped);
    const Vec3 startPoint = path.evaluate(s, nullptr, true, true);
    const Vec3 segment = headPoint - startPoint;
    const float length = segment.length();
    const float heading = std::atan2(segment.y, segment.x);
    float best = NO_HIT;
    CollisionCircle* target = nearestOnRay(bTargetEnemies, startPoint, heading, length, 0, best);
    if (!target)
        return;
    // The chord has no length when the trail's frame is missing, as s then equals headClamped.
    const float f = length > 0 ? best / length : 0;
    const float hitAt = s + (headClamped - s) * f;
    rpc_local_setHitDistance(hitAt);
    const Vec3 hit = path.evaluate(hitAt, nullptr, true, false);
    rpc_local_onCollideAt(target, hit.x, hit.y, hit.z);
}

void BulletSwarm::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    path.netSerializeContents(packet);
    packet.doBool(bHasHit);
    packet.doFloat16(hitDistance);
    packet.doFloat16(travelled);
    packet.doFloat16(startPosition.x);
    packet.doFloat16(startPosition.y);
    packet.doFloat16(speed);
    if (!packet.bWriting)
        startPosition.z = 0;
}

BulletSwarm1::BulletSwarm1()
{
    damage = 100;
    setLook(u"bulletSwarm:0", u"flareMy:2");
}

BulletSwarm2::BulletSwarm2()
{
    damage = 150;
    setLook(u"bulletSwarm:1", u"flareMy:1");
}

/*
 * Keeps a circle fixed to an owning object and answers whether points, other circles, rays and
 * wedges touch it. An update carries the owner's place and scale.x into centre and worldRadius;
 * the tests read only those and prevCentre, so they are as fresh as the last update. Reading a
 * state and constructing both set prevCentre to centre, so that a newly placed circle has no way
 * behind it to sweep.
 */
#include "game/core/CollisionCircle.h"

#include "engine/base/EngineCore.h"
#include "engine/base/FormatString.h"
#include "engine/media/FontQuad.h"
#include "engine/media/Renderable.h"
#include "engine/media/Skin.h"
#include "game/records/Global.h"
#include "game/core/GameResources.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/core/GameObject.h"
#include "game/core/PlaceListing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

OXA_REGISTER_CLASS_ID(CollisionCircle, 0x02254EBE, OxaBase);
OXA_REGISTER_NAMED_RPC(CollisionCircle, local_construct);
OXA_REGISTER_NAMED_RPC(CollisionCircle, local_setActive);
OXA_REGISTER_NAMED_RPC(CollisionCircle, local_setHitCircle);
OXA_REGISTER_NAMED_RPC(CollisionCircle, local_setDamageFactor);
OXA_REGISTER_NAMED_RPC(CollisionCircle, local_takeDamage);

namespace {

float dotXY(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y;
}

Vec3 heading(float angle)
{
    return {std::cos(angle), std::sin(angle), 0};
}

}  // namespace

void CollisionCircle::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    GameObject* object = getOwner();
    packet.doObject(object);
    packet.doBool(bActive);
    packet.doBool(bHitCircle);
    packet.doFloat16(offset.x);
    packet.doFloat16(offset.y);
    packet.doFloat16(worldRadius);
    packet.doFloat(damageFactor);
    packet.doFloat16(centre.x);
    packet.doFloat16(centre.y);
    // A peer that joins later takes the radius, whole, from its first full
    // state: worked back from the scaled one it can come out a hair off,
    // and the owner's next scaling with it. Play copies leave it out, as
    // older recordings do.
    if (packet.bWholeValues)
        packet.doFloat(radius);
    if (!packet.bWriting) {
        owner.set(object);
        offset.z = 0;
        centre.z = 0;
        // Otherwise a swept test before the next frame's update would run from wherever the circle
        // stood before the state arrived.
        prevCentre = centre;
        // A world radius of 30 at scale.x 2 gives back 15; with no owner or a zero scale the world
        // radius is taken as it is, which avoids dividing by zero. A whole radius that is
        // negative, infinite or NaN fails the packet.
        if (!packet.bWholeValues)
            radius = object && object->scale.x != 0 ? worldRadius / object->scale.x : worldRadius;
        else if (!(radius >= 0 && std::isfinite(radius)))
            packet.fail();
    }
}

// The circle's size follows its owner's scale, and its centre the owner's
// place (and, off the owner's middle, its scale and turn), so each is
// compared as those are. Only the place's drift moves the centre as far: where
// a turn or a scale that moves it is each peer's own or drifts, the centre is
// each peer's own.
void CollisionCircle::listPeerValues(PeerValues& values) const
{
    OxaBase::listPeerValues(values);
    const GameObject* object = getOwner();
    if (!object)
        return;
    const PeerValues owners = PeerValues::of(*object);
    if (const PeerValues::Range* scaled = owners.find(&object->scale))
        values.follows(worldRadius, *scaled);
    followFrameOf(values, centre, *object, offset.x != 0 || offset.y != 0);
}

void CollisionCircle::local_construct(GameObject* newOwner, Half x, Half y, Unsent z, Half newRadius)
{
    owner.set(newOwner);
    if (newOwner && newOwner->circles.canAdoptChild(this))
        newOwner->circles.addChild(this);
    offset = {x, y, z};
    radius = newRadius;
    worldRadius = newRadius;
    // Must run before prevCentre is set: it moves the centre to its world place, and the first
    // update of a frame also copies the old centre into prevCentre.
    update(newOwner ? newOwner->playField() : nullptr);
    // A new circle has not moved yet.
    prevCentre = centre;
}

void CollisionCircle::local_takeDamage(OxaBase* bullet, int32_t amount, int32_t kind, Half x, Half y, Unsent z)
{
    if (GameObject* object = getOwner())
        object->takeDamage(bullet, amount, kind, x, y, z, this);
}

GameObject* CollisionCircle::getOwner() const
{
    return static_cast<GameObject*>(owner.target);
}

void CollisionCircle::update(const FieldRect* field)
{
    // Later updates in the same frame leave prevCentre alone: moves from 0 to 5 and on to 12 are
    // swept as one way from 0 to 12.
    if (OXA_CORE->frameNumber != frameStamp) {
        prevCentre = centre;
        frameStamp = OXA_CORE->frameNumber;
    }
    // With the owner gone, the centre and radius keep their last values.
    if (GameObject* object = getOwner()) {
        centre = object->local2world(offset.x, offset.y, offset.z);
        worldRadius = object->scale.x * radius;
    }
    if (field)
        bInsideField = overlaps(*field);
}

bool CollisionCircle::overlaps(const FieldRect& field) const
{
    const float r = worldRadius;
    return field.left <= centre.x + r && centre.x - r <= field.right && centre.y - r <= field.top &&
           field.bottom <= centre.y + r;
}

bool CollisionCircle::containsPoint(const Vec3& point, float extraRadius) const
{
    const float reach = worldRadius + extraRadius;
    return (point - centre).lengthSquared() < reach * reach;
}

bool CollisionCircle::sweepHits(const Vec3& target, float reach) const
{
    const Vec3 way = prevCentre - centre;
    const float moved = way.lengthSquared();
    const float diameter = 2 * worldRadius;
    if (moved < diameter * diameter)
        return (target - centre).lengthSquared() < reach * reach;
    // A zero radius always reaches this line, since no squared move is below zero, and would
    // divide by zero further down.
    if (worldRadius == 0)
        return false;
    // Samples at most one diameter apart; the previous centre itself was
    // tested in the previous frame.
    const int n = int(std::sqrt(moved) / diameter + 1);
    // With radius 5 and a move of 25, n is int(2.5 + 1) = 3, so the samples lie 0, 8.3 and 16.7
    // back from the present centre.
    for (int i = 0; i < n; ++i) {
        const Vec3 sample = centre + way * (float(i) / float(n));
        if ((target - sample).lengthSquared() < reach * reach)
            return true;
    }
    return false;
}

bool CollisionCircle::sweepHitsCircle(const CollisionCircle& other) const
{
    return sweepHits(other.centre, other.worldRadius + worldRadius);
}

bool CollisionCircle::sweepHitsPoint(const Vec3& point, float extraRadius) const
{
    return sweepHits(point, worldRadius + extraRadius);
}

bool CollisionCircle::rayHit(const Vec3& origin, float angle, float range, float extraRadius, bool bSwept,
                             float* outDistance, float* outNormalAngle) const
{
    const Vec3 u = heading(angle);
    const Vec3 w = heading(angle + std::numbers::pi_v<float> / 2);
    const Vec3 v = centre - origin;
    // How far ahead of the origin the centre lies; perp is its signed offset, positive to the left
    // of the ray.
    const float along = dotXY(v, u);
    const float perp = dotXY(v, w);
    const float r = worldRadius;
    if (along < -r || along > r + range)
        return false;
    // The origin is inside the circle: the distance is 0, and the normal points from the centre
    // back to the origin, hence the half turn added to the angle of v.
    if (along < r && v.lengthSquared() < r * r) {
        if (outDistance)
            *outDistance = 0;
        if (outNormalAngle)
            *outNormalAngle = std::atan2(v.y, v.x) + std::numbers::pi_v<float>;
        return true;
    }
    if (along < 0)
        return false;
    if (std::fabs(perp) < r + extraRadius) {
        // The square of s stands in for a square root: r 10, along 50 and perp 5 give s 0.5 and a
        // distance of 40 + 2.5 = 42.5, where the exact edge is at 41.3. Offsets beyond r, let in
        // by extraRadius, clamp s to 1 and give 50.
        const float s = r == 0 ? 0 : std::clamp(std::fabs(perp) / r, 0.0f, 1.0f);
        // From the near edge on the axis to the centre's projection at the rim.
        const float distance = (along - r) + r * s * s;
        if (outDistance) {
            if (distance > range)
                return false;
            *outDistance = distance;
        }
        if (outNormalAngle) {
            const Vec3 hit = origin + u * distance;
            *outNormalAngle = std::atan2(hit.y - centre.y, hit.x - centre.x);
        }
        return true;
    }
    if (!bSwept)
        return false;
    const Vec3 before = prevCentre - origin;
    const float perpBefore = dotXY(before, w);
    if (perpBefore * perp >= 0)
        return false;
    // The centre crossed the ray's line since the previous frame.
    if (outDistance) {
        // The distance is read off between the two centre distances in proportion to the offsets:
        // 40 away at offset -30, then 60 away at offset 10, gives 40 + 20 * 30 / 40 = 55.
        const float then = before.length();
        *outDistance = then + (v.length() - then) * std::fabs(perpBefore) / (std::fabs(perp) + std::fabs(perpBefore));
    }
    if (outNormalAngle)
        *outNormalAngle = angle + std::numbers::pi_v<float>;
    return true;
}

bool CollisionCircle::beamHit(const Vec3& origin, float angle, float width, bool bSwept) const
{
    const Vec3 u = heading(angle);
    const Vec3 w = heading(angle + std::numbers::pi_v<float> / 2);
    const Vec3 v = centre - origin;
    const float along = dotXY(v, u);
    const float perp = dotXY(v, w);
    if (along < 0)
        return false;
    // The rim may reach in from outside the wedge: with width 0.2, along 100 and radius 5, offsets
    // below about 9.98 + 5 = 14.98 hit.
    if (std::fabs(perp) - worldRadius < std::sin(width / 2) * along)
        return true;
    if (!bSwept)
        return false;
    const Vec3 before = prevCentre - origin;
    // Counts a jump across the wedge's centre line, but only if the centre was ahead of the origin
    // before the jump as well as after it.
    return dotXY(before, u) >= 0 && dotXY(before, w) * perp < 0;
}

void CollisionCircle::drawDebug() const
{
    constexpr uint32_t HIT_CIRCLE_TINT = 0xFFFFFF00;
    constexpr uint32_t CIRCLE_TINT = 0xFF40FF00;
    constexpr int CENTRED = 0x14;
    Skin* skin = findSkin(u"debugCircle", 0);
    // A skin without width would make the scale divide by zero; the damage factor below is drawn
    // either way.
    if (skin->width > 0) {
        Renderable sprite;
        sprite.bSkipVisibility = true;
        sprite.color = bHitCircle ? HIT_CIRCLE_TINT : CIRCLE_TINT;
        const float size = worldRadius / (skin->width / 2);
        const Vec3 scale(size, size, 1);
        sprite.setPlacement(skin, &centre, nullptr, &scale, nullptr);
        sprite.render();
    }
    if (damageFactor != 1.0f && GLOBAL && GLOBAL->fontSmall)
        GLOBAL->fontSmall->drawText(centre.x, centre.y, centre.z, 0xFFFFFFFF, CENTRED,
                                    formatString(u"%.2lf", double(damageFactor)));
}

#include "game/weapons/OutletLaser.h"

#include "engine/object/Packet.h"
#include "game/core/CollisionCircle.h"
#include "game/core/PlayerObject.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/LaserBeam.h"
#include "game/weapons/Presentation.h"

#include <numbers>

OXA_REGISTER_CLASS_ID(OutletLaser, 0xE7801554, BulletOutlet);
OXA_REGISTER_CLASS_ID(OutletLaser1, 0xD782C006, OutletLaser);
OXA_REGISTER_CLASS_ID(OutletLaser2, 0xD782C007, OutletLaser);
OXA_REGISTER_CLASS_ID(OutletLaser3, 0xD782C008, OutletLaser);
OXA_REGISTER_RPC(OutletLaser, local_construct, 0x86539D3C);
OXA_REGISTER_RPC(OutletLaser, local_showBeam, 0xD568B42F);

OutletLaser::OutletLaser()
{
    damageKind = DAMAGE_SHOT;
    setStrength(100, 0, 4.0f);
}

void OutletLaser::setStrength(int32_t newDamage, int32_t level, float width)
{
    damage = newDamage;
    beamLevel = level;
    beamWidth = width;
}

void OutletLaser::local_construct(PlayerInfo* owner, Half x, Half y, Unsent z, Half newAngleOffset)
{
    setOwner(owner);
    position = {x, y, z};
    updateVisuals();
    angleOffset = newAngleOffset;
    followShip();
}

void OutletLaser::tick(double time, double dt)
{
    Bullet::tick(time, dt);
    followShip();
}

void OutletLaser::followShip()
{
    setAngle(beamHeading(angleOffset));
}

// The ray is never longer than the play field is high, wherever the ship
// stands; it meets at most one enemy. A hit sends the circle's outward
// direction where the ray meets it. Every ray counts as a shot, hit or
// miss, in the host's record (the outlet's bullet flag counts nothing).
void OutletLaser::server_onFire()
{
    const FieldRect* play = playRect();
    const float range = play ? play->top - play->bottom : 0.0f;
    const Vec3 start = muzzle();
    const float heading = beamHeading(angleOffset);
    assertServer();
    float best = range;
    CollisionCircle* nearest = nearestOnRay(true, start, heading, range, beamWidth, best);
    if (nearest) {
        float distance = 0;
        float normal = 0;
        nearest->rayHit(start, heading, range, beamWidth, false, &distance, &normal);
        const Vec3 hit = start + angleToDirection(heading) * best;
        rpc_local_onCollideAt(nearest, hit.x, hit.y, hit.z);
        rpc_local_showBeam(true, best, normal);
    } else {
        rpc_local_showBeam(false, range, heading + std::numbers::pi_v<float>);
    }
    ++GameController::current()->waveStats.shotsFired;
}

// The flash's look depends on its length alone; it lies above the shots.
void OutletLaser::local_showBeam(bool, Half length, Half)
{
    if (!weaponsPresented())
        return;
    effects::spawnEffect<LaserBeam>(GameController::current()->middleEffects, drawnMuzzle(), length,
                                    beamHeading(angleOffset), int(beamLevel));
}

void OutletLaser::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    packet.doFloat16(angleOffset);
}

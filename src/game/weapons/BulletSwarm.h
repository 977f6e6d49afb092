#pragma once

#include "engine/media/Renderable.h"
#include "game/effects/BezierPath.h"
#include "game/weapons/Bullet.h"

class TrailSkin;

// The swarm gun's missile: it flies at constant speed along a curved path
// that the weapon gives it in the missile's own launch frame, carries on
// straight past the path's end and hits like a fast shot: the host sweeps a
// segment behind the head and keeps the nearest circle.
class BulletSwarm : public Bullet {
public:
    OXA_DECLARE_CLASS()

    BulletSwarm();

    void tick(double time, double dt) override;
    // The ribbon, then the glowing head at High detail.
    void render() override;
    void netSerializeContents(Packet& packet) override;
    // Where the game is shown, a flash of the head's picture at the hit.
    void local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z) override;

    virtual void local_fire(PlayerInfo* owner, Half x, Half y, Unsent z, Half heading, Half newSpeed);
    // The point and tangent in the launch frame: x along the heading.
    void local_addPathPoint(Half x, Half y, Unsent z, Half tangentX, Half tangentY, Unsent tangentZ);
    void local_setHitDistance(Half distance);
    OXA_RPC(BulletSwarm, local_fire, RPC::EVERY_PEER)
    OXA_RPC(BulletSwarm, local_addPathPoint, RPC::EVERY_PEER)
    OXA_RPC(BulletSwarm, local_setHitDistance, RPC::EVERY_PEER)
    OXA_RPC(BulletSwarm, local_onCollideAt, RPC::EVERY_PEER)

    float hitFraction = 0.5f;
    float trailWidth = 1.0f;
    // The glowing head; drawn by the missile, not a child.
    Renderable flare;
    BezierPath path;
    bool bTargetEnemies = false;
    bool bHasHit = false;
    float hitDistance = NO_HIT;
    float travelled = 0;
    Vec3 startPosition;
    float speed = 0;

    TrailSkin* trailSkin() const;

protected:
    // The width of the trail's frame, 0 without the picture.
    float trailLength() const;
    // The trail's frame, the missile's own ribbon over it and the head's
    // picture; the ribbon is laid along the flight only where the game is
    // shown.
    void setLook(const char16_t* trailFrameName, const char16_t* flareName);

private:
    void showFlight(float head, float tail, float headClamped);

    void tickHost(const Vec3& headPoint, float headClamped);
    bool isOutsidePlay() const;

    const Skin* trailFrame = nullptr;
};

class BulletSwarm1 : public BulletSwarm {
public:
    OXA_DECLARE_CLASS()
    BulletSwarm1();
};

class BulletSwarm2 : public BulletSwarm {
public:
    OXA_DECLARE_CLASS()
    BulletSwarm2();
};

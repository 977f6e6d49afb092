#pragma once

#include "game/effects/BezierPath.h"
#include "game/weapons/Bullet.h"

// The swarm gun's missile: it flies at constant speed along a curved path
// that the weapon gives it in the missile's own launch frame, carries on
// straight past the path's end and hits like a fast shot: the host sweeps a
// segment behind the head and keeps the nearest circle.
class BulletSwarm : public Bullet {
public:
    OXA_DECLARE_CLASS()

    BulletSwarm();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    virtual void local_fire(PlayerInfo* owner, float x, float y, float z, float heading, float newSpeed);
    // The point and tangent in the launch frame: x along the heading.
    void local_addPathPoint(float x, float y, float tangentX, float tangentY);
    void local_setHitDistance(float distance);
    OXA_RPC(BulletSwarm, local_fire, RPC::EVERY_PEER)
    OXA_RPC(BulletSwarm, local_addPathPoint, RPC::EVERY_PEER)
    OXA_RPC(BulletSwarm, local_setHitDistance, RPC::EVERY_PEER)

    float hitFraction = 0.5f;
    float trailWidth = 1.0f;
    BezierPath path;
    bool bTargetEnemies = false;
    bool bHasHit = false;
    float hitDistance = NO_HIT;
    float travelled = 0;
    Vec3 startPosition;
    float speed = 0;

protected:
    // The width of the trail's frame, 0 without the picture.
    float trailLength() const;

private:
    void tickHost(double dt, const Vec3& headPoint, float headClamped);
    bool isOutsidePlay() const;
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

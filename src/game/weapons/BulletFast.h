#pragma once

#include "game/weapons/Bullet.h"

// The constants of one class of fast shot.
struct FastShotKind {
    int32_t damageKind;
    int32_t damage;
    const char16_t* frame;
    float thickness = 1.0f;
    bool bCropTail = true;
    float hitWidth = 0;
    float streakScale = 1.0f;
    // The frame in place of the usual one while the alternative ship is
    // unlocked; none keeps the usual one.
    const char16_t* alternativeFrame = nullptr;
};

// A fast straight shot drawn as a streak behind its head: the gatling,
// machine-gun and wingman shots, the microgun's shot and a boss's thick
// laser. It flies many times its own length a frame, so the host sweeps a
// segment behind the head and keeps the nearest circle; after a hit the shot
// flies on until its streak has passed the hit point.
class BulletFast : public Bullet {
public:
    OXA_DECLARE_CLASS()

    BulletFast();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    // Every peer swaps in the alternative ship's frame where it is unlocked.
    void netPostReplicate() override;

    virtual void local_fire(PlayerInfo* owner, Half x, Half y, Unsent z, Half heading, Half newSpeed);
    void local_setHitDistance(Half distance) { hitDistance = distance; }
    OXA_RPC(BulletFast, local_fire, RPC::EVERY_PEER)
    OXA_RPC(BulletFast, local_setHitDistance, RPC::EVERY_PEER)

    bool bCropTail = true;
    bool bCropHead = true;
    float hitLengthFactor = 0.8f;
    float hitWidth = 0;
    float thickness = 1.0f;
    float streakScale = 1.0f;
    bool bHasHit = false;
    bool bTargetEnemies = false;
    Vec3 velocity;
    float hitDistance = NO_HIT;
    float travelled = 0;
    float speed = 0;

    // The streak frame's width, 0 without the picture.
    float frameWidth() const;

protected:
    void setKind(const FastShotKind& kind);

    const char16_t* alternativeFrame = nullptr;

private:
    void setStreak(const char16_t* frameName);
    void cropStreak();
    void testHits(double dt);
};

class BulletGatling : public BulletFast {
public:
    OXA_DECLARE_CLASS()
    BulletGatling();

    void local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z) override;
    OXA_RPC(BulletGatling, local_onCollideAt, RPC::EVERY_PEER)
};

class BulletGatling2 : public BulletGatling {
public:
    OXA_DECLARE_CLASS()
    BulletGatling2();
};

class BulletGatling3 : public BulletGatling {
public:
    OXA_DECLARE_CLASS()
    BulletGatling3();
};

// The wingman's shot; its streak swaps with the machine gun's on the
// second ship.
class BulletWingman : public BulletFast {
public:
    OXA_DECLARE_CLASS()
    BulletWingman();

    void local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z) override;
    OXA_RPC(BulletWingman, local_onCollideAt, RPC::EVERY_PEER)
};

class BulletMachineGun : public BulletFast {
public:
    OXA_DECLARE_CLASS()
    BulletMachineGun();

    void local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z) override;
    OXA_RPC(BulletMachineGun, local_onCollideAt, RPC::EVERY_PEER)

    float flareScale = 1.0f;
};

class BulletMachineGun1 : public BulletMachineGun {
public:
    OXA_DECLARE_CLASS()
    BulletMachineGun1();
};

class BulletMachineGun2 : public BulletMachineGun {
public:
    OXA_DECLARE_CLASS()
    BulletMachineGun2();
};

class BulletMachineGun3 : public BulletMachineGun {
public:
    OXA_DECLARE_CLASS()
    BulletMachineGun3();
};

class BulletMicrogun : public BulletFast {
public:
    OXA_DECLARE_CLASS()
    BulletMicrogun();

    void local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z) override;
    OXA_RPC(BulletMicrogun, local_onCollideAt, RPC::EVERY_PEER)
};

// A boss's wide red beam shot at the ships.
class BulletThickLaser : public BulletFast {
public:
    OXA_DECLARE_CLASS()
    BulletThickLaser();

    void local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z) override;
    OXA_RPC(BulletThickLaser, local_onCollideAt, RPC::EVERY_PEER)
};

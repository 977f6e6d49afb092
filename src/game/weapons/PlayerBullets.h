#pragma once

#include "game/weapons/Bullet.h"

// The straight player shots drawn as one sprite that hit by touching a
// circle with their centre: the fork gun's, the ion gun's accelerating
// bolts and the neutron gun's, with their stronger variants. One hit ends
// them.
// The constants of one class of straight shot.
struct StraightShotKind {
    int32_t damageKind;
    int32_t damage;
    const char16_t* skin;
    float hitRadius;
    float speed;
};

class BulletStraight : public Bullet {
public:
    // The launch body the three classes share; each has its own call.
    void local_fire(PlayerInfo* owner, Half x, Half y, Unsent z, Half heading);

    // One tick's flight along the heading, then on the host the contact
    // test and the view test.
    void tick(double time, double dt) override;

    // How far beyond a circle its centre reaches.
    float hitRadius = 0;
    // Units per second.
    float speed = 0;
    // A shot that looks first whether it is still in sight is gone without
    // a test when it leaves the view; the others may still hit in the tick
    // in which they leave.
    bool bLooksFirst = false;

protected:
    void setKind(const StraightShotKind& kind);
};

class BulletFork : public BulletStraight {
public:
    OXA_DECLARE_CLASS()
    BulletFork();
    OXA_RPC(BulletFork, local_fire, RPC::EVERY_PEER)
};

class BulletFork2 : public BulletFork {
public:
    OXA_DECLARE_CLASS()
    BulletFork2();
};

class BulletIon : public BulletStraight {
public:
    OXA_DECLARE_CLASS()
    BulletIon();

    void tick(double time, double dt) override;
    // The speed travels exactly: it grows every tick.
    void netSerializeContents(Packet& packet) override;
    // Where the game is shown at High detail, a flare with three sparks.
    void local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z) override;
    OXA_RPC(BulletIon, local_fire, RPC::EVERY_PEER)
    OXA_RPC(BulletIon, local_onCollideAt, RPC::EVERY_PEER)

    float acceleration = 384.0f;
};

class BulletIon2 : public BulletIon {
public:
    OXA_DECLARE_CLASS()
    BulletIon2();
};

class BulletNeutron : public BulletStraight {
public:
    OXA_DECLARE_CLASS()
    BulletNeutron();
    // Where the game is shown at High detail, a green vent.
    void local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z) override;
    OXA_RPC(BulletNeutron, local_fire, RPC::EVERY_PEER)
    OXA_RPC(BulletNeutron, local_onCollideAt, RPC::EVERY_PEER)
};

class BulletNeutron2 : public BulletNeutron {
public:
    OXA_DECLARE_CLASS()
    BulletNeutron2();
};

class BulletNeutron3 : public BulletNeutron {
public:
    OXA_DECLARE_CLASS()
    BulletNeutron3();
};

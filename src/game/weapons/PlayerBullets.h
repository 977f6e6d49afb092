#pragma once

#include "game/weapons/Bullet.h"

// The straight player shots drawn as one sprite that hit by touching a
// circle with their centre: the fork gun's, the ion gun's accelerating
// bolts and the neutron gun's, with their stronger variants. One hit ends
// them.
class BulletStraight : public Bullet {
public:
    // The shared launch body of the three classes.
    void launch(PlayerInfo* owner, float x, float y, float z, float heading);

protected:
    // One tick's flight along the heading, then on the host the contact
    // test and the view test; a shot that looks first is gone without a
    // test when it leaves the view.
    void fly(double time, double dt, float speed, float hitReach, bool bLookFirst);
};

class BulletFork : public BulletStraight {
public:
    OXA_DECLARE_CLASS()
    BulletFork();

    void tick(double time, double dt) override;

    void local_fire(PlayerInfo* owner, float x, float y, float z, float heading) { launch(owner, x, y, z, heading); }
    OXA_RPC(BulletFork, local_fire, RPC::EVERY_PEER)

    float speed = 512.0f;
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

    void local_fire(PlayerInfo* owner, float x, float y, float z, float heading) { launch(owner, x, y, z, heading); }
    OXA_RPC(BulletIon, local_fire, RPC::EVERY_PEER)

    float hitRadius = 6.0f;
    float acceleration = 384.0f;
    float speed = 128.0f;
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

    void tick(double time, double dt) override;

    void local_fire(PlayerInfo* owner, float x, float y, float z, float heading) { launch(owner, x, y, z, heading); }
    OXA_RPC(BulletNeutron, local_fire, RPC::EVERY_PEER)

    float hitRadius = 3.0f;
    float speed = 512.0f;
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

#pragma once

#include "game/weapons/Bullet.h"

#include <cstdint>

// The mouth of the pulsed laser: on each of its weapon's shots the host
// casts one ray from it along the ship's heading turned by its angle, the
// first enemy circle on the ray takes its damage, and the peers that show
// the game flash a beam of the ray's length. Four strengths, one class each.
class OutletLaser : public BulletOutlet {
public:
    OXA_DECLARE_CLASS()

    OutletLaser();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    // Host: one ray, its damage and its flash.
    virtual void server_onFire();
    virtual void local_construct(PlayerInfo* owner, Half x, Half y, Unsent z, Half angleOffset);
    void local_showBeam(bool bHit, Half length, Half angle);
    OXA_RPC(OutletLaser, local_construct, RPC::EVERY_PEER)
    OXA_RPC(OutletLaser, local_showBeam, RPC::CLIENTS_ONLY)

    // Frame of the beam sheet and thickness step of the flash.
    int32_t beamLevel = 0;
    // Added to every circle's radius in the ray test.
    float beamWidth = 4.0f;
    float angleOffset = 0;

protected:
    void setStrength(int32_t newDamage, int32_t level, float width);

private:
    void followShip();
};

class OutletLaser1 : public OutletLaser {
public:
    OXA_DECLARE_CLASS()
    OutletLaser1() { setStrength(200, 1, 6.0f); }
};

class OutletLaser2 : public OutletLaser {
public:
    OXA_DECLARE_CLASS()
    OutletLaser2() { setStrength(300, 2, 8.0f); }
};

class OutletLaser3 : public OutletLaser {
public:
    OXA_DECLARE_CLASS()
    OutletLaser3() { setStrength(400, 3, 10.0f); }
};

#pragma once

#include "game/weapons/Weapon.h"

// Weapon type 2: instant beams. Its children are its laser outlets, rebuilt
// for every power level; each shot makes every outlet cast one ray on the
// host.
class WeaponLaser : public Weapon {
public:
    OXA_DECLARE_CLASS()

    WeaponLaser();

    void fire() override;
    void local_fire(Half x, Half y, Unsent z, Half heading) override;
    void local_setPowerLevel(int32_t level) override;
    OXA_RPC(WeaponLaser, local_fire, RPC::EVERY_PEER)
    OXA_RPC(WeaponLaser, local_setPowerLevel, RPC::EVERY_PEER, &Weapon::isPowerLevel)
};

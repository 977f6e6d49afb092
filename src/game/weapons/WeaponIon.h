#pragma once

#include "game/weapons/Weapon.h"

// Weapon type 0: fans of accelerating ion bolts.
class WeaponIon : public Weapon {
public:
    OXA_DECLARE_CLASS()

    WeaponIon();

    void local_fire(Half x, Half y, Unsent z, Half heading) override;

    OXA_RPC(WeaponIon, local_fire, RPC::EVERY_PEER)
};

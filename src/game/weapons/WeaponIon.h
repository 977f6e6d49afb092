#pragma once

#include "game/weapons/Weapon.h"

// Weapon type 0: fans of accelerating ion bolts.
class WeaponIon : public Weapon {
public:
    OXA_DECLARE_CLASS()

    WeaponIon();

    void local_fire(float x, float y, float z, float heading) override;
};

#pragma once

#include "game/weapons/Weapon.h"

// Weapon type 1: rows of parallel neutron bolts that grow stronger through
// three classes.
class WeaponNeutron : public Weapon {
public:
    OXA_DECLARE_CLASS()

    WeaponNeutron();

    void local_fire(Half x, Half y, Unsent z, Half heading) override;

    OXA_RPC(WeaponNeutron, local_fire, RPC::EVERY_PEER)
};

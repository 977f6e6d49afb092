#pragma once

#include "game/weapons/WeaponCounted.h"

// Weapon type 3: rapid straight bullets whose muzzles move from volley to
// volley: a lone shot alternates sides, pairs alternate their spacing and a
// centre shot sways across the nose.
class WeaponGatling : public WeaponCounted {
public:
    OXA_DECLARE_CLASS()

    WeaponGatling();

    void local_fire(Half x, Half y, Unsent z, Half heading) override;

    OXA_RPC(WeaponGatling, local_fire, RPC::EVERY_PEER)
};

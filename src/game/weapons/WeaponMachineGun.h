#pragma once

#include "game/weapons/WeaponCounted.h"

// Weapon type 7, every ship's first gun: very fast bullets whose pairs
// alternate their spacing from volley to volley; it fires faster and
// heats less as the power grows.
class WeaponMachineGun : public WeaponCounted {
public:
    OXA_DECLARE_CLASS()

    WeaponMachineGun();

    void local_fire(Half x, Half y, Unsent z, Half heading) override;
    void local_setPowerLevel(int32_t level) override;

    OXA_RPC(WeaponMachineGun, local_fire, RPC::EVERY_PEER)

    OXA_RPC(WeaponMachineGun, local_setPowerLevel, RPC::EVERY_PEER, &Weapon::isPowerLevel)
};

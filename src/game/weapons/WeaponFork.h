#pragma once

#include "game/weapons/Weapon.h"

// Weapon type 6: a fan of straight shots whose side shots close to
// parallel, open to twice their spread and close again over four volleys.
class WeaponFork : public Weapon {
public:
    OXA_DECLARE_CLASS()

    WeaponFork();

    void netSerializeContents(Packet& packet) override;
    void local_fire(Half x, Half y, Unsent z, Half heading) override;
    // A shot call of the fork's own, which peers know but nobody sends.
    OXA_RPC(WeaponFork, local_fire, RPC::EVERY_PEER)

    // Volleys fired so far; every peer counts them alike and the host's
    // count travels with the weapon.
    int32_t volleyCount = 0;
};

#pragma once

#include "game/weapons/Weapon.h"

// Weapon type 8: volleys of four missiles from a line behind the ship, each
// weaving along its own path whose bends every peer draws alike.
class WeaponSwarm : public Weapon {
public:
    OXA_DECLARE_CLASS()

    WeaponSwarm();

    // The Weapon contents, then the interval and the re-trigger delay.
    void netSerializeContents(Packet& packet) override;
    void local_fire(Half x, Half y, Unsent z, Half heading) override;
    void local_setPowerLevel(int32_t level) override;
    OXA_RPC(WeaponSwarm, local_fire, RPC::EVERY_PEER)
    OXA_RPC(WeaponSwarm, local_setPowerLevel, RPC::EVERY_PEER, &Weapon::isPowerLevel)
};

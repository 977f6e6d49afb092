#pragma once

#include "game/core/GameObject.h"
#include "game/core/PlayerInfo.h"

#include <cstdint>

// A player's main gun. The ship creates it by type, owns it, ticks it from
// its own tick and replaces it when another weapon is installed. The base
// holds what all weapon types share; a type decides what one shot is.
class Weapon : public GameObject {
public:
    OXA_DECLARE_CLASS()

    // The weapon of the type (0 to 9) for a ship; a plain weapon for any
    // other type.
    static Weapon* createByType(int32_t type);

    void netSerializeContents(Packet& packet) override;

    // Host: one shot.
    virtual void fire() {}
    virtual void startFiring() {}
    virtual void stopFiring() {}
    virtual void local_setOwner(PlayerInfo* player);
    virtual void local_fire(float, float, float, float) {}
    virtual void local_setPowerLevel(int32_t level);
    OXA_RPC(Weapon, local_setOwner, RPC::EVERY_PEER)
    OXA_RPC(Weapon, local_fire, RPC::EVERY_PEER)
    OXA_RPC(Weapon, local_setPowerLevel, RPC::EVERY_PEER)

    int32_t getPowerLevel() const { return powerLevel; }

    int32_t typeId = 10;
    double fireInterval = 1.0;
    double retriggerDelay = 0.15;
    double lastShotTime = 0;
    double holdTime = 0;
    float heatPerShot = 0;
    bool bFiring = false;
    int32_t powerLevel = -1;
    double statTimer = 0;
    double statPeriod = 1.0;
};

#pragma once

#include "game/core/GameObject.h"
#include "game/core/PlayerInfo.h"

#include <cstdint>

class CollisionCircle;

// Every projectile of the game, a player's or an enemy's: what a hit needs,
// and the one hit protocol all bullets share. Each bullet class moves itself
// and defines its own launch.
class Bullet : public GameObject {
public:
    OXA_DECLARE_CLASS()

    virtual void setOwner(PlayerInfo* player);
    virtual void local_onCollideAt(CollisionCircle* circle, float x, float y, float z);
    OXA_RPC(Bullet, local_onCollideAt, RPC::EVERY_PEER)

    int32_t damageKind = 0;
    int32_t damage = 1;
    bool bDestroyOnHit = true;
    bool bCountsAsShot = true;
};

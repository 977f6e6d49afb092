#include "game/weapons/Bullet.h"

#include "game/core/CollisionCircle.h"

OXA_REGISTER_CLASS_ID(Bullet, 0xA276BE48, GameObject);
OXA_REGISTER_RPC(Bullet, local_onCollideAt, 0x22168979);

void Bullet::setOwner(PlayerInfo* player)
{
    rpc_local_setOwner(player);
}

void Bullet::local_onCollideAt(CollisionCircle*, float, float, float) {}

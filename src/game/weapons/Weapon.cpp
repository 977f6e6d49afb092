#include "game/weapons/Weapon.h"

#include "engine/object/Packet.h"
#include "game/core/PlayerInfo.h"

OXA_REGISTER_CLASS_ID(Weapon, 0xD24B958A, GameObject);
OXA_REGISTER_RPC(Weapon, local_setOwner, RuntimeClass::idOfName(u"Weapon::local_setOwner"));
OXA_REGISTER_RPC(Weapon, local_fire, RuntimeClass::idOfName(u"Weapon::local_fire"));
OXA_REGISTER_RPC(Weapon, local_setPowerLevel, RuntimeClass::idOfName(u"Weapon::local_setPowerLevel"));

Weapon* Weapon::createByType(int32_t)
{
    return new Weapon;
}

void Weapon::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    packet.doInt(powerLevel);
    packet.doFloat16(heatPerShot);
}

void Weapon::local_setOwner(PlayerInfo* player)
{
    GameObject::local_setOwner(player);
}

void Weapon::local_setPowerLevel(int32_t level)
{
    powerLevel = level;
}

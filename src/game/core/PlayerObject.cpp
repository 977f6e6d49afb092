#include "game/core/PlayerObject.h"

#include "game/weapons/Weapon.h"

#include <algorithm>

OXA_REGISTER_CLASS(PlayerObject, GameObject);
OXA_REGISTER_RPC(PlayerObject, local_setHeat, RuntimeClass::idOfName(u"PlayerObject::local_setHeat"));
OXA_REGISTER_RPC(PlayerObject, local_recoil, RuntimeClass::idOfName(u"PlayerObject::local_recoil"));
OXA_REGISTER_RPC(PlayerObject, local_installWeapon, RuntimeClass::idOfName(u"PlayerObject::local_installWeapon"));

PlayerObject::~PlayerObject()
{
    delete weapon;
}

void PlayerObject::local_setHeat(float value)
{
    heat = int32_t(std::clamp(value, 0.0f, 1.0f) * float(FULL_HEAT));
}

void PlayerObject::local_recoil(float, float) {}

void PlayerObject::local_installWeapon(int32_t type, int32_t level)
{
    delete weapon;
    weapon = Weapon::createByType(type);
    weapon->rpc_local_setOwner(playerOwnerOrNull());
    weapon->rpc_local_setPowerLevel(level);
    rpc_local_setHeat(1.0f);
}

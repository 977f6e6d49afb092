#include "game/enemies/EnemyGroupDamageStage.h"

// Registered under the enemy, not the group, as peers and recordings know
// it.
OXA_REGISTER_CLASS_ID(EnemyGroupDamageStage, 0x972B4FDE, Enemy);
OXA_REGISTER_RPC(EnemyGroupDamageStage, local_onDamageTaken, 0xB39809F0);

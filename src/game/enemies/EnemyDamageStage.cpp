/*
 * Registers the class and its own damage call under fixed ids.
 */
#include "game/enemies/EnemyDamageStage.h"

OXA_REGISTER_CLASS_ID(EnemyDamageStage, 0xBECEE491, Enemy);
OXA_REGISTER_RPC(EnemyDamageStage, local_onDamageTaken, 0xFAD79D63);

/*
 * Gives the shared chick boss body one fixed look and a starting health, and forwards
 * construction, damage and death to it unchanged, so that these three calls are registered under
 * this class as well.
 */
#include "game/bosses/BossInfiniChick.h"

#include "engine/object/ObjectRegistry.h"

OXA_REGISTER_CLASS_ID(BossInfiniChick, 0x9041E476, Enemy);
OXA_REGISTER_NAMED_RPC(BossInfiniChick, local_construct);
OXA_REGISTER_NAMED_RPC(BossInfiniChick, local_onDamageTaken);
OXA_REGISTER_NAMED_RPC(BossInfiniChick, local_onDeath);

BossInfiniChick::BossInfiniChick() : ChickBossBody(INFINI_CHICK_LOOK)
{
    initialHealth = HEALTH;
}

void BossInfiniChick::local_construct()
{
    ChickBossBody::local_construct();
}

void BossInfiniChick::local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled)
{
    ChickBossBody::local_onDamageTaken(bullet, x, y, z, bKilled);
}

void BossInfiniChick::local_onDeath(OxaBase* killer)
{
    ChickBossBody::local_onDeath(killer);
}

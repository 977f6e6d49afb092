/*
 * Registers the giant chick's class and its three calls by name, and passes construction, damage
 * and death on to ChickBossBody unchanged, so that each registered call has a member of this class
 * behind it.
 */
#include "game/bosses/BossSuperChick.h"

#include "engine/object/ObjectRegistry.h"

OXA_REGISTER_CLASS_ID(BossSuperChick, 0xED737BA8, Enemy);
OXA_REGISTER_NAMED_RPC(BossSuperChick, local_construct);
OXA_REGISTER_NAMED_RPC(BossSuperChick, local_onDamageTaken);
OXA_REGISTER_NAMED_RPC(BossSuperChick, local_onDeath);

BossSuperChick::BossSuperChick(const ChickBossLook& look) : ChickBossBody(look) {}

void BossSuperChick::local_construct()
{
    ChickBossBody::local_construct();
}

void BossSuperChick::local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled)
{
    ChickBossBody::local_onDamageTaken(bullet, x, y, z, bKilled);
}

void BossSuperChick::local_onDeath(OxaBase* killer)
{
    ChickBossBody::local_onDeath(killer);
}

#pragma once

#include "game/enemies/DamageStages.h"
#include "game/enemies/Enemy.h"

// An enemy that shows how hurt it is, such as a cracking barrier.
class EnemyDamageStage : public DamageStages<Enemy> {
public:
    OXA_DECLARE_CLASS()

    OXA_RPC(EnemyDamageStage, local_onDamageTaken, RPC::EVERY_PEER)
};

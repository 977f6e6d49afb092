#pragma once

#include "game/enemies/DamageStages.h"
#include "game/enemies/EnemyGroup.h"

// A group of parts that shows how hurt it is as a whole: bosses change
// their attacks with the stage.
class EnemyGroupDamageStage : public DamageStages<EnemyGroup> {
public:
    OXA_DECLARE_CLASS()

    OXA_RPC(EnemyGroupDamageStage, local_onDamageTaken, RPC::EVERY_PEER)
};

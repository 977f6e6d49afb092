#pragma once

#include "engine/base/ErrorManager.h"
#include "engine/object/Packet.h"
#include "engine/object/CallArguments.h"

#include <cstdint>

class OxaBase;

// Damage stages computed from the health, on top of an enemy class: stage
// 0 is unhurt, numDamageStages - 1 the most hurt. Every peer recomputes the
// stage after each hit that leaves the enemy alive and when it receives the
// enemy; subclasses show the stage and react to a change.
template <class Base>
class DamageStages : public Base {
public:
    void netSerializeContents(Packet& packet) override
    {
        Base::netSerializeContents(packet);
        packet.doInt(maxHealth);
    }

    void netPostReplicate() override
    {
        Base::netPostReplicate();
        calcDamageStage();
        updateDamageStageSkin();
    }

    // A killing hit leaves the stage shown before it.
    void local_onDamageTaken(OxaBase*, Half, Half, Unsent, bool bKilled) override
    {
        if (bKilled)
            return;
        const int32_t oldStage = damageStage;
        calcDamageStage();
        if (damageStage != oldStage)
            onDamageStageChanged();
        updateDamageStageSkin();
    }

    virtual void updateDamageStageSkin() {}
    virtual void onDamageStageChanged() {}

    // Equal shares of maxHealth, the last stage taking what is left.
    void calcDamageStage()
    {
        OXA_ASSERT(numDamageStages > 0);
        const int32_t step = maxHealth / numDamageStages;
        int32_t stage = 0;
        for (int32_t i = 0; i < numDamageStages; ++i)
            if (this->health <= maxHealth - i * step)
                stage = i;
        damageStage = stage;
    }

    int32_t numDamageStages = 0;
    int32_t maxHealth = 0;
    int32_t damageStage = 0;
};

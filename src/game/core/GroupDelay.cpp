#include "game/core/GroupDelay.h"

#include "engine/object/ExecutionGuard.h"
#include "game/enemies/EngineFraction.h"

OXA_REGISTER_CLASS(GroupDelay, EnemyGroup);
OXA_REGISTER_RPC(GroupDelay, local_construct, RuntimeClass::idOfName(u"GroupDelay::local_construct"));

void GroupDelay::local_construct(double initialDelay, double newMinDelay, double newMaxDelay)
{
    Enemy::local_construct();
    delayLeft = initialDelay;
    minDelay = newMinDelay;
    maxDelay = newMaxDelay;
    createHolder();
}

void GroupDelay::tick(double time, double dt)
{
    countWaiting();
    releaseDue(dt);
    EnemyGroup::tick(time, dt);
}

// The overshoot of a delay is dropped; a delay of 0 lets the next member
// in within the same tick.
void GroupDelay::releaseDue(double dt)
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    delayLeft -= dt;
    while (delayLeft <= 0) {
        Enemy* next = firstWaiting();
        if (!next)
            return;
        release(next);
        const float low = float(minDelay);
        const float high = float(maxDelay);
        delayLeft = low + engineFraction() * (high - low);
    }
}

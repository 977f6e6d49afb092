#include "game/core/GroupDelay.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"
#include "game/enemies/EngineFraction.h"

OXA_REGISTER_CLASS(GroupDelay, EnemyGroup);
OXA_REGISTER_RPC(GroupDelay, local_construct, RuntimeClass::idOfName(u"GroupDelay::local_construct"));

void GroupDelay::local_construct(double initialDelay, double newMinDelay, double newMaxDelay)
{
    Enemy::local_construct();
    delayLeft = initialDelay;
    minDelay = newMinDelay;
    maxDelay = newMaxDelay;
    pending.create();
}

void GroupDelay::local_addMember(Enemy* enemy)
{
    pending.add(*this, enemy);
}

bool GroupDelay::canAddMember(Enemy* enemy) const
{
    return pending.canAdd(enemy);
}

bool GroupDelay::isEmpty() const
{
    return EnemyGroup::isEmpty() && pending.isEmpty();
}

void GroupDelay::local_setCollisionsOff(bool flag)
{
    EnemyGroup::local_setCollisionsOff(flag);
    pending.switchCollisions(flag);
}

void GroupDelay::tick(double time, double dt)
{
    if (!pending.isEmpty())
        ++GameController::current()->primaryEnemyCount;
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
        Enemy* next = pending.first();
        if (!next)
            return;
        pending.release(*this, next);
        const float low = float(minDelay);
        const float high = float(maxDelay);
        delayLeft = low + engineFraction() * (high - low);
    }
}

void GroupDelay::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    packet.doObject(pending.holder);
}
